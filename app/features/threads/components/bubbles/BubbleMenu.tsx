import { useState } from "react";
import { Menu, MenuItem } from "../../../../ui/foundations/Menu";
import { Icon } from "../../../../ui/icons/Icon";
import { REACTION_CHOICES } from "../../../../lib/reactions/overlay";

export interface MenuAction {
  label: "Reply" | "Comment" | "React" | "Copy" | "AI summary" | "AI transcript" | "Download";
  onSelect?: () => void;
  /** Shown but not usable yet. */
  disabled?: boolean;
}

/**
 * The "Message options" button shown beside a bubble on hover. Its "React"
 * item swaps the menu for the reaction choices.
 */
export function BubbleMenu({ actions, onReact }: { actions: readonly MenuAction[]; onReact?: (emoji: string) => void }) {
  const [open, setOpen] = useState(false);
  const [reacting, setReacting] = useState(false);
  if (actions.length === 0) return null;
  return (
    <Menu
      open={open}
      onOpenChange={(next) => {
        setOpen(next);
        if (!next) setReacting(false);
      }}
      width={reacting ? "auto" : "narrow"}
      trigger={
        <button
          type="button"
          aria-label="Message options"
          className="flex h-7 w-7 items-center justify-center rounded-full text-fg-muted opacity-0 transition-opacity group-hover/bubble:opacity-100 hover:bg-hover focus-visible:opacity-100 data-[popup-open]:opacity-100"
        >
          <Icon name="moreHorizontal" size={16} />
        </button>
      }
    >
      {reacting ? (
        <div role="group" aria-label="Reactions" className="grid grid-cols-5 gap-0.5 p-1">
          {REACTION_CHOICES.map((emoji) => (
            <button
              key={emoji}
              type="button"
              aria-label={emoji}
              className="flex h-8 w-8 items-center justify-center rounded-md text-[18px] hover:bg-hover"
              onClick={() => {
                setOpen(false);
                setReacting(false);
                onReact?.(emoji);
              }}
            >
              {emoji}
            </button>
          ))}
        </div>
      ) : (
        actions.map((action) =>
          action.label === "React" ? (
            <MenuItem key="React" closeOnClick={false} disabled={action.disabled} onSelect={() => setReacting(true)}>
              React
            </MenuItem>
          ) : (
            <MenuItem key={action.label} disabled={action.disabled} onSelect={action.onSelect}>
              {action.label}
            </MenuItem>
          ),
        )
      )}
    </Menu>
  );
}
