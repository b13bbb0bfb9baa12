// The contact hooks other screens look contacts up with.
import { useMemo } from "react";
import { useTableStore } from "../../../lib/db";
import { contactNamesMap, contactsFromRows, filterPicker, pickerEntry, sortPicker, type Contact, type ContactPickerEntry } from "../contactShape";
import { contactsStore } from "./contactStores";

export interface ContactList {
  contacts: Contact[];
  isLoading: boolean;
  loaded: boolean;
}

/** Contacts as shown, sorted by first then last name, deleted ones left out. */
export function useContactList(): ContactList {
  const { records, loaded } = useTableStore(contactsStore);
  const contacts = useMemo(() => contactsFromRows(records), [records]);
  return { contacts, isLoading: !loaded, loaded };
}

/** Picker entries sorted by title and filtered by the query. */
export function useContactPicker(query: string): ContactPickerEntry[] {
  const { contacts } = useContactList();
  const entries = useMemo(() => sortPicker(contacts.map(pickerEntry)), [contacts]);
  return useMemo(() => filterPicker(entries, query), [entries, query]);
}

/** Number → name of every named contact. */
export function useContactNames(): Map<string, string> {
  const { records } = useTableStore(contactsStore);
  return useMemo(() => contactNamesMap(records), [records]);
}

export function useContactName(number: string | null | undefined): string | null {
  const names = useContactNames();
  return number ? (names.get(number) ?? null) : null;
}
