import { useHasTextingLines } from "../../../lib/numbers";
import { sidePanelStore } from "../../../lib/home";
import type { ReactNode } from "react";
import { PlainButton } from "../../../ui/foundations/buttons";
import { Menu, MenuItem } from "../../../ui/foundations/Menu";
import { NOT_BUILT_TEXT } from "../../../ui/foundations/NotBuilt";
import { Icon } from "../../../ui/icons/Icon";

function NotBuiltItem({ icon, children }: { icon: ReactNode; children: ReactNode }) {
  return (
    <MenuItem icon={icon} disabled>
      <span className="flex items-center justify-between gap-2">
        {children} <span className="text-[11px] text-fg-subtle">{NOT_BUILT_TEXT}</span>
      </span>
    </MenuItem>
  );
}

interface CreateMenuProps {
  onCall?: () => void;
  onMessage?: () => void;
  newContactPanel: ReactNode;
}

/** "Create": a call, a message (only while a number can text), a contact. */
export function CreateMenu({ onCall, onMessage, newContactPanel }: CreateMenuProps) {
  const canText = useHasTextingLines();
  return (
    <Menu
      align="end"
      trigger={
        <PlainButton aria-label="Create" title="Create" className="flex size-8 items-center justify-center rounded-md text-fg-muted hover:bg-hover hover:text-fg">
          <Icon name="pencil" size={17} />
        </PlainButton>
      }
    >
      {onCall ? (
        <MenuItem icon={<Icon name="phone" size={16} />} onSelect={onCall}>
          Call
        </MenuItem>
      ) : (
        <NotBuiltItem icon={<Icon name="phone" size={16} />}>Call</NotBuiltItem>
      )}
      {canText &&
        (onMessage ? (
          <MenuItem icon={<Icon name="chatBubble" size={16} />} onSelect={onMessage}>
            Message
          </MenuItem>
        ) : (
          <NotBuiltItem icon={<Icon name="chatBubble" size={16} />}>Message</NotBuiltItem>
        ))}
      <MenuItem
        icon={<Icon name="person" size={16} />}
        onSelect={() => sidePanelStore.getState().openPanel({ key: "new-contact", title: "New contact", body: newContactPanel })}
      >
        New contact
      </MenuItem>
    </Menu>
  );
}
