import { useState } from "react";
import { Menu, MenuItem } from "../../../../ui/foundations/Menu";
import { Icon } from "../../../../ui/icons/Icon";
import { ReactionChoices } from "../../../../ui/reactions";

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
        <ReactionChoices
          onPick={(emoji) => {
            setOpen(false);
            setReacting(false);
            onReact?.(emoji);
          }}
        />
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
