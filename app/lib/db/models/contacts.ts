import { Model } from "@nozbe/watermelondb";
import type { ColumnProps } from "../schema/columns";
import { contactsTable, contactNotesTable } from "../schema/contacts";
import { defineColumns } from "./define";

export class Contact extends Model {
  static override table = contactsTable.name;
}
export interface Contact extends ColumnProps<typeof contactsTable.columns> {}
defineColumns(Contact, contactsTable.columns);

export class ContactNote extends Model {
  static override table = contactNotesTable.name;
}
export interface ContactNote extends ColumnProps<typeof contactNotesTable.columns> {}
defineColumns(ContactNote, contactNotesTable.columns);
