// What the Contacts screens need of the home frame: the side panel (its open
// content's key tells which contact row is active) and the entry points of
// screens that come later.
import { isValidElement, type ReactElement } from "react";
import { create } from "zustand";

interface PanelState {
  open: boolean;
  content: ReactElement | null;
}

export const contactsPanelStore = create<PanelState>(() => ({ open: false, content: null }));

export function openPanel(content: ReactElement): void {
  contactsPanelStore.setState({ open: true, content });
}

export function closePanel(): void {
  contactsPanelStore.setState({ open: false });
}

/** The key of the side panel's content while it is open, else null. */
export function useOpenPanelKey(): string | null {
  return contactsPanelStore((s) => (s.open && isValidElement(s.content) && s.content.key !== null ? String(s.content.key) : null));
}

export interface StartCallOptions {
  fromPhoneNumberId: string | null;
  float?: boolean;
}

export function startCall(_number: string, _options: StartCallOptions): void {}

export interface MessageLine {
  number: string;
  name: string;
  saved: boolean;
  phoneNumberId?: string;
  whatsappSenderId?: string;
}

export function openMessageLine(_line: MessageLine): void {}

export interface ConversationEntry {
  entryId: string;
  number: string;
  name: string;
  at: Date;
  saved: boolean;
  phoneNumberId: string | null;
}

export function openConversationAtEntry(_entry: ConversationEntry): void {}
