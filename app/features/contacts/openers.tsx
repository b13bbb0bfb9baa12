// Opening the contact panels in the home frame's side panel.
import { useCallback } from "react";
import { database, type Contact as ContactRow } from "../../lib/db";
import { Q } from "@nozbe/watermelondb";
import { contactsTable } from "../../lib/db/schema/contacts";
import { ContactPanel } from "./components/ContactPanel";
import { NewContactPanel } from "./components/NewContactPanel";
import { fullName } from "./contactShape";
import { openPanel } from "./frame";

export function openContact(contactId: string): void {
  openPanel(contactId, "Contact", <ContactPanel key={contactId} contactId={contactId} />);
}

export function openNewContact(number = ""): void {
  openPanel(`new:${number}`, "New contact", <NewContactPanel key={`new:${number}`} number={number} />);
}

/** The named contact of a number (the one read last when several share it), else null. */
export async function namedContactOf(number: string): Promise<ContactRow | null> {
  if (!number) return null;
  const rows = await database.get<ContactRow>(contactsTable.name).query(Q.where("phone_e164", number)).fetch();
  const named = rows.filter((r) => r.isDeleted !== true && fullName(r.firstName, r.lastName) !== "");
  return named.at(-1) ?? null;
}

export async function openContactForNumber(number: string): Promise<void> {
  const row = await namedContactOf(number);
  if (row) openContact(row.serverId);
  else openNewContact(number);
}

export const useOpenContact = () => useCallback((contactId: string) => openContact(contactId), []);
export const useOpenNewContact = () => useCallback((number = "") => openNewContact(number), []);
export const useOpenContactForNumber = () => useCallback((number: string) => void openContactForNumber(number), []);
