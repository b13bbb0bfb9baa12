// "Call actions": open the call in its conversation, then the contact's menu.
import { useLayoutEffect, useRef, useState } from "react";
import { flushSync } from "react-dom";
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

const TRIGGER_CLASS = "flex size-7 items-center justify-center rounded-md text-fg-subtle hover:bg-hover hover:text-fg data-[popup-open]:bg-hover";

type Armed = null | "hover" | "focus" | "open";

/**
 * A list of thousands of rows cannot afford a menu (with its contact actions
 * and delete dialog) in every row, so each row shows a plain button until the
 * pointer or focus reaches it; the menu then takes its place, already open
 * when the plain button was pressed, and focused when it had the focus.
 */
export function CallActions({ row }: { row: CallRow }) {
  const [armed, setArmed] = useState<Armed>(null);
  if (armed) return <CallActionsMenu row={row} armedBy={armed} />;
  return (
    <PlainButton
      aria-label="Call actions"
      aria-haspopup="menu"
      data-call-actions=""
      className={TRIGGER_CLASS}
      // At once, not after the event: the press that follows must reach the menu's own trigger.
      onPointerEnter={() => flushSync(() => setArmed("hover"))}
      onFocus={() => flushSync(() => setArmed("focus"))}
      onClick={() => setArmed("open")}
    >
      <Icon name="moreHorizontal" size={16} />
    </PlainButton>
  );
}

function CallActionsMenu({ row, armedBy }: { row: CallRow; armedBy: Exclude<Armed, null> }) {
  const [open, setOpen] = useState(armedBy === "open");
  const holder = useRef<HTMLSpanElement | null>(null);
  const activeNumberId = useStore(activeNumberStore, (s) => s.activeNumberId);
  const contactMenu = useContactMenu({ phoneE164: row.phoneE164, isSaved: row.isSaved, fromPhoneNumberId: activeNumberId ?? row.phoneNumberId, dialable: row.kind !== "whatsapp" });

  // The focused plain button was replaced: the menu's own trigger takes the focus over.
  useLayoutEffect(() => {
    if (armedBy === "focus") holder.current?.querySelector<HTMLElement>("[data-call-actions]")?.focus();
  }, [armedBy]);

  return (
    <span ref={holder} className="contents">
      <Menu
        open={open}
        onOpenChange={setOpen}
        align="end"
        trigger={
          <PlainButton aria-label="Call actions" data-call-actions="" className={TRIGGER_CLASS}>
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
    </span>
  );
}
