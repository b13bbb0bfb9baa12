// What the Contacts screens need of the home frame: its side panel (the open
// content's key tells which contact row is active) and the entry points of
// screens this version does not have yet (calls, the new-message routine,
// a conversation opened at an entry), which stay null until they exist.
import type { ReactNode } from "react";
import { useStore } from "zustand";
import { openPanelKey, sidePanelStore } from "../../lib/home";

export function openPanel(key: string, title: string, body: ReactNode): void {
  sidePanelStore.getState().openPanel({ key, title, body });
}

export function closePanel(): void {
  sidePanelStore.getState().closePanel();
}

/** The key of the side panel's content while it is open, else null. */
export function useOpenPanelKey(): string | null {
  return useStore(sidePanelStore, openPanelKey);
}

export interface StartCallOptions {
  fromPhoneNumberId: string | null;
  float?: boolean;
}

export interface MessageLine {
  number: string;
  name: string;
  saved: boolean;
  phoneNumberId?: string;
  whatsappSenderId?: string;
}

export interface ConversationEntry {
  entryId: string;
  number: string;
  name: string;
  at: Date;
  saved: boolean;
  phoneNumberId: string | null;
}

export let startCall: ((number: string, options: StartCallOptions) => void) | null = null;
export let openMessageLine: ((line: MessageLine) => void) | null = null;
export let openConversationAtEntry: ((entry: ConversationEntry) => void) | null = null;

/** The home hands over the dialer's call, which the contact menus' "Call" and "Call with" place. */
export function connectCalling(call: ((number: string, options: StartCallOptions) => void) | null): void {
  startCall = call;
}

/** The home route hands over the messaging entry points once before the home renders. */
export function connectMessaging(entries: { openMessageLine?: (line: MessageLine) => void; openConversationAtEntry?: (entry: ConversationEntry) => void }): void {
  if (entries.openMessageLine) openMessageLine = entries.openMessageLine;
  if (entries.openConversationAtEntry) openConversationAtEntry = entries.openConversationAtEntry;
}
