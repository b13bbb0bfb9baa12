// The home's call window with what it needs from the page: the calling
// engine, the user's lines and permissions, and the window's Accept (which the
// shell's take-over of a toast-accepted ring uses too).
import { useCallback, useMemo } from "react";
import type { Contact, PhoneNumber } from "../../../lib/db";
import { contactsTable } from "../../../lib/db/schema/contacts";
import { createTableStore, useTableStore } from "../../../lib/db";
import { phoneNumbersTable } from "../../../lib/db/schema/phoneNumbers";
import { usePermissions } from "../../../lib/profile";
import { isActive } from "../engine/callStore";
import type { InboundRing } from "../engine/types";
import { useCall } from "../engine/useCall";
import { homeCalling, type HomeCalling } from "../hooks/useCallingClient";
import { pageMic } from "../platform/pageMic";
import { CallWindow, type CallWindowProps } from "./CallWindow";
import type { OwnLineRow } from "./incoming";
import { useOpenOnRing } from "./lifecycle";
import { createCallWindowStore, type CallWindowStore } from "./windowStore";

/** The page's one call window. */
export const callWindowStore: CallWindowStore = createCallWindowStore();

const linesStore = createTableStore<PhoneNumber>(phoneNumbersTable.name, ["phone_number", "name", "emoji"]);
const contactsStore = createTableStore<Contact>(contactsTable.name, ["first_name", "last_name", "phone_e164"]);

/** The name of the contact whose number this is, or "". */
export function contactNameFor(contacts: readonly Pick<Contact, "firstName" | "lastName" | "phoneE164">[], e164: string): string {
  if (!e164) return "";
  const contact = contacts.find((c) => c.phoneE164 === e164);
  return contact ? `${contact.firstName ?? ""} ${contact.lastName ?? ""}`.trim() : "";
}

/**
 * The window's Accept: answers the given ring (or the first on offer) and
 * shows the call. A ring accepted in the shell's toast arrives with the
 * window closed, so it opens straight in the call phase.
 */
export function windowAccept(calling: HomeCalling, store: CallWindowStore, given?: InboundRing): void {
  const snapshot = calling.client.store.get();
  const ring = given ?? snapshot.inboundRings[0];
  if (!ring || isActive(snapshot.callState) || snapshot.awaitingMic) return;
  store.getState().enterCall();
  calling.accept(ring);
}

export function useWindowAccept(): (ring?: InboundRing) => void {
  return useCallback((ring?: InboundRing) => windowAccept(homeCalling(), callWindowStore, ring), []);
}

type HostProps = Pick<CallWindowProps, "request" | "onRequestHandled" | "floatToken" | "onRingSilenced" | "compose">;

export function CallWindowHost(props: HostProps) {
  const calling = homeCalling();
  const call = useCall(calling.client);
  const permissions = usePermissions();
  const { records } = useTableStore(linesStore);
  const lines = useMemo<OwnLineRow[]>(
    () => records.map((r) => ({ id: r.serverId ?? r.id, name: (r.name ?? "").trim() || "Number", emoji: r.emoji ?? "", e164: r.phoneNumber ?? "" })),
    [records],
  );
  const contacts = useTableStore(contactsStore).records;
  const contactName = useCallback((e164: string) => contactNameFor(contacts, e164), [contacts]);
  const accept = useWindowAccept();
  useOpenOnRing(callWindowStore, call.inboundRings.length > 0, call.isActive);
  return (
    <CallWindow
      {...props}
      calling={calling}
      store={callWindowStore}
      lines={lines}
      permissions={{ canManageBilling: permissions.canManageBilling, canManageNumbers: permissions.canManageNumbers }}
      mic={pageMic}
      contactName={contactName}
      accept={accept}
    />
  );
}
