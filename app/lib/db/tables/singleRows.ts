// Tables that hold at most one row: the team's balance and its verification state.
import type { Model, Query } from "@nozbe/watermelondb";
import type { Observable } from "rxjs";
import { database } from "../database";
import { balanceTable, verificationTable } from "../schema/teamAndUser";
import type { Balance, Verification } from "../models";
import { storeTime } from "../access/clock";
import { deleteWhere } from "../access/deleteWhere";
import { applyValues } from "../access/write";

export interface BalanceInput {
  team_id?: string | null;
  balance_usd?: unknown;
  included_granted_usd?: unknown;
  included_left_usd?: unknown;
  included_resets_at?: unknown;
}

export interface VerificationInput {
  team_id?: string | null;
  documents?: unknown;
}

// Amounts arrive as text; a number is kept as its text rather than lost.
function amount(value: unknown): string | null {
  if (typeof value === "string") return value;
  if (typeof value === "number" && Number.isFinite(value)) return String(value);
  return null;
}

async function upsertSingleRow(table: string, writeName: string, values: Record<string, unknown>): Promise<void> {
  await database.write(async () => {
    const collection = database.get<Model>(table);
    const [row] = await collection.query().fetch();
    if (typeof values.team_id !== "string" || values.team_id === "") delete values.team_id;
    if (row) await row.update((r) => applyValues(r, values));
    else await collection.create((r) => applyValues(r, values));
  }, writeName);
}

/**
 * The balance payload as the service sends it (the reply of the balance read
 * and the sync entity "balance") as the row's columns: {`balance_usd`,
 * `included_credit` (null, or {`granted_usd`, `left_usd`, `resets_at`})}.
 * Without included credit its three columns are null; `resets_at` is kept in
 * milliseconds, null when it is not a readable time.
 */
export function balanceFromPayload(payload: unknown, teamId?: string | null): BalanceInput {
  const data = typeof payload === "object" && payload !== null ? (payload as Record<string, unknown>) : {};
  const credit = typeof data.included_credit === "object" && data.included_credit !== null ? (data.included_credit as Record<string, unknown>) : null;
  const resets = credit && typeof credit.resets_at === "string" ? Date.parse(credit.resets_at) : NaN;
  return {
    team_id: teamId ?? null,
    balance_usd: data.balance_usd,
    included_granted_usd: credit ? credit.granted_usd : null,
    included_left_usd: credit ? credit.left_usd : null,
    included_resets_at: Number.isFinite(resets) ? resets : null,
  };
}

/** Stores the last balance of the list in the single row. */
export async function upsertBalance(balances: readonly BalanceInput[]): Promise<void> {
  const last = balances[balances.length - 1];
  if (!last) return;
  await upsertSingleRow(balanceTable.name, "upsertBalance", {
    team_id: last.team_id,
    balance_usd: amount(last.balance_usd) ?? "",
    included_granted_usd: amount(last.included_granted_usd),
    included_left_usd: amount(last.included_left_usd),
    included_resets_at: typeof last.included_resets_at === "number" ? last.included_resets_at : null,
    synced_at: storeTime(),
  });
}

/** Stores the last verification state of the list in the single row. */
export async function upsertVerification(states: readonly VerificationInput[]): Promise<void> {
  const last = states[states.length - 1];
  if (!last) return;
  const documents = last.documents;
  await upsertSingleRow(verificationTable.name, "upsertVerification", {
    team_id: last.team_id,
    // The column is text; a structured value is kept as its JSON text.
    documents: typeof documents === "string" ? documents : documents === undefined ? "" : JSON.stringify(documents),
    synced_at: storeTime(),
  });
}

export const clearAllBalances = () => deleteWhere(balanceTable.name, "clearAllBalances", []);
export const clearAllVerification = () => deleteWhere(verificationTable.name, "clearAllVerification", []);

export function balanceQuery(): Query<Balance> {
  return database.get<Balance>(balanceTable.name).query();
}

export function verificationQuery(): Query<Verification> {
  return database.get<Verification>(verificationTable.name).query();
}

export async function getBalance(): Promise<Balance | null> {
  return (await balanceQuery().fetch())[0] ?? null;
}

export async function getVerification(): Promise<Verification | null> {
  return (await verificationQuery().fetch())[0] ?? null;
}

/** The verification row as it changes, watching only what screens show. */
export function observeVerification(): Observable<Verification[]> {
  return verificationQuery().observeWithColumns(["documents", "synced_at"]);
}
