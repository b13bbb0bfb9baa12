import type { ReactNode } from "react";
import { Icon } from "../../../ui/icons/Icon";
import { MenuCheckboxItem, MenuItem, Submenu } from "../../../ui/foundations/Menu";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { NOT_BUILT_TEXT } from "../../../ui/foundations/NotBuilt";
import { startCall } from "../frame";
import { openContactForNumber } from "../openers";
import { useCallLines } from "./useLines";
import { useDeleteContact } from "./useDeleteContact";

export interface ContactMenuOptions {
  phoneE164: string;
  isSaved: boolean;
  fromPhoneNumberId: string | null;
  dialable?: boolean;
}

/** The entries of a contact's menu, and the delete confirmation they can open. */
export function useContactMenu({ phoneE164, isSaved, fromPhoneNumberId, dialable = true }: ContactMenuOptions): { items: ReactNode; dialog: ReactNode } {
  const lines = useCallLines();
  const call = startCall;
  const { requestDelete, deleteDialog } = useDeleteContact();
  const items = (
    <>
      {dialable && (
        <MenuItem icon={<Icon name="phone" size={14} />} disabled={!call} onSelect={() => call?.(phoneE164, { fromPhoneNumberId, float: true })}>
          {call ? "Call" : `Call · ${NOT_BUILT_TEXT}`}
        </MenuItem>
      )}
      {lines.length >= 2 && (
        <Submenu label="Call with" icon={<Icon name="outsideNumber" size={14} />}>
          {lines.map((line) => (
            <MenuCheckboxItem
              key={line.id}
              checked={line.id === fromPhoneNumberId}
              disabled={!call}
              onCheckedChange={() => call?.(phoneE164, { fromPhoneNumberId: line.id, float: true })}
            >
              {line.emoji ? `${line.emoji} ` : ""}
              {line.name || displayNumber(line.number)}
            </MenuCheckboxItem>
          ))}
        </Submenu>
      )}
      <MenuItem icon={<Icon name="person" size={14} />} onSelect={() => void openContactForNumber(phoneE164)}>
        {isSaved ? "Contact" : "Save contact"}
      </MenuItem>
      {isSaved && (
        <MenuItem icon={<Icon name="trash" size={14} />} tone="destructive" onSelect={() => requestDelete(phoneE164)}>
          Delete contact
        </MenuItem>
      )}
    </>
  );
  return { items, dialog: deleteDialog };
}
