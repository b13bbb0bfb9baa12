import { appSchema } from "@nozbe/watermelondb";
import { toTableSchema } from "./columns";
import { teamAndUserTables } from "./teamAndUser";
import { phoneNumberTables } from "./phoneNumbers";
import { callAndSoundTables } from "./callsAndSounds";
import { contactTables } from "./contacts";
import { messageTables } from "./messages";
import { conversationTables } from "./conversations";
import { receptionistTables } from "./receptionist";
import { webhookTables } from "./webhooks";
import { reconcileTables } from "./reconcile";

export const SCHEMA_VERSION = 75;

/** Every table, family by family, in declaration order. */
export const tableDefinitions = [
  ...teamAndUserTables,
  ...phoneNumberTables,
  ...callAndSoundTables,
  ...contactTables,
  ...messageTables,
  ...conversationTables,
  ...receptionistTables,
  ...webhookTables,
  ...reconcileTables,
] as const;

export const schema = appSchema({
  version: SCHEMA_VERSION,
  tables: tableDefinitions.map(toTableSchema),
});

export type TableName = (typeof tableDefinitions)[number]["name"];
