import { addColumns, createTable, schemaMigrations } from "@nozbe/watermelondb/Schema/migrations";
import type { ColumnSchema } from "@nozbe/watermelondb";
import { toTableSchema } from "./columns";
import { userProfileTable, teamUsersTable, balanceTable, verificationTable } from "./teamAndUser";
import { phoneNumbersTable, phoneNumberBusinessHoursTable } from "./phoneNumbers";
import { callHistoryTable, voicemailConfigsTable, calendarConnectionsTable, deskPhonesTable } from "./callsAndSounds";
import { whatsappTemplatesTable, whatsappMessagesTable } from "./messages";
import { aiReceptionistsTable, customVoicesTable } from "./receptionist";
import type { TableDefinition } from "./columns";

/** A stored database older than this is not migrated: it starts empty at the current version. */
export const OLDEST_MIGRATABLE_VERSION = 62;

/** One step of the history: columns added to a table, or a table created (with all its columns). */
export type MigrationStepSpec =
  | { readonly kind: "add"; readonly table: TableDefinition; readonly columns: readonly string[] }
  | { readonly kind: "create"; readonly table: TableDefinition };

export const migrationHistory: readonly { readonly toVersion: number; readonly steps: readonly MigrationStepSpec[] }[] = [
  { toVersion: 63, steps: [{ kind: "add", table: userProfileTable, columns: ["permissions"] }] },
  { toVersion: 64, steps: [{ kind: "add", table: teamUsersTable, columns: ["extension"] }] },
  { toVersion: 65, steps: [{ kind: "add", table: callHistoryTable, columns: ["outcome"] }] },
  { toVersion: 66, steps: [{ kind: "create", table: customVoicesTable }] },
  { toVersion: 67, steps: [{ kind: "create", table: voicemailConfigsTable }] },
  { toVersion: 68, steps: [{ kind: "create", table: calendarConnectionsTable }] },
  { toVersion: 69, steps: [{ kind: "add", table: phoneNumbersTable, columns: ["call_flow_version"] }] },
  { toVersion: 70, steps: [{ kind: "add", table: aiReceptionistsTable, columns: ["speaking_speed"] }] },
  { toVersion: 71, steps: [{ kind: "create", table: verificationTable }] },
  { toVersion: 72, steps: [{ kind: "add", table: phoneNumberBusinessHoursTable, columns: ["special_dates"] }] },
  { toVersion: 73, steps: [{ kind: "add", table: deskPhonesTable, columns: ["alert_when_offline", "offline_since"] }] },
  {
    toVersion: 74,
    steps: [
      { kind: "add", table: whatsappTemplatesTable, columns: ["gaps"] },
      { kind: "add", table: whatsappMessagesTable, columns: ["template", "error"] },
    ],
  },
  {
    toVersion: 75,
    steps: [{ kind: "add", table: balanceTable, columns: ["included_granted_usd", "included_left_usd", "included_resets_at"] }],
  },
];

function columnsOf(table: TableDefinition, names: readonly string[]): ColumnSchema[] {
  const schema = toTableSchema(table);
  return names.map((name) => {
    const column = schema.columns[name];
    if (!column) throw new Error(`migration names unknown column ${table.name}.${name}`);
    return column;
  });
}

// The library wants the newest migration first; the history above reads oldest first.
export const migrations = schemaMigrations({
  migrations: [...migrationHistory].reverse().map(({ toVersion, steps }) => ({
    toVersion,
    steps: steps.map((step) =>
      step.kind === "create"
        ? createTable({ name: step.table.name, columns: toTableSchema(step.table).columnArray })
        : addColumns({ table: step.table.name, columns: columnsOf(step.table, step.columns) }),
    ),
  })),
});
