// "Call actions": open the call in its conversation, then the contact's menu.
import { useState } from "react";
import { useStore } from "zustand";
import type { CallRow } from "../../../../lib/calls";
import { activeNumberStore, homeNavStore, openPhoneConversationAt } from "../../../../lib/home";
import { PlainButton } from "../../../../ui/foundations/buttons";
import { Menu, MenuItem, MenuSeparator } from "../../../../ui/foundations/Menu";
import { Icon } from "../../../../ui/icons/Icon";
import { useContactMenu } from "../../../contacts";

export function openInConversation(row: CallRow): void {
  if (row.kind === "whatsapp") {
    if (row.conversationId) homeNavStore.getState().openWhatsappConversation(row.conversationId);
    return;
  }
  openPhoneConversationAt({ phoneNumberId: row.phoneNumberId, contactE164: row.phoneE164, contactName: row.contactName, at: row.createdAt, entryId: row.id, isSaved: row.isSaved });
}

export function CallActions({ row }: { row: CallRow }) {
  const [open, setOpen] = useState(false);
  const activeNumberId = useStore(activeNumberStore, (s) => s.activeNumberId);
  const contactMenu = useContactMenu({ phoneE164: row.phoneE164, isSaved: row.isSaved, fromPhoneNumberId: activeNumberId ?? row.phoneNumberId, dialable: row.kind !== "whatsapp" });
  return (
    <>
      <Menu
        open={open}
        onOpenChange={setOpen}
        align="end"
        trigger={
          <PlainButton aria-label="Call actions" data-call-actions="" className="flex size-7 items-center justify-center rounded-md text-fg-subtle hover:bg-hover hover:text-fg data-[popup-open]:bg-hover">
            <Icon name="moreHorizontal" size={16} />
          </PlainButton>
        }
      >
        <MenuItem icon={<Icon name="chatBubble" size={14} />} disabled={row.kind === "whatsapp" && !row.conversationId} onSelect={() => openInConversation(row)}>
          Open in conversation
        </MenuItem>
        <MenuSeparator />
        {contactMenu.items}
      </Menu>
      {contactMenu.dialog}
    </>
  );
}
