// The team's balance: read once from the service into the local row, then
// followed live as history sync replaces the row.
import { useQuery } from "@tanstack/react-query";
import type { Observable } from "rxjs";
import { getTeamBalance } from "../api";
import { balanceFromPayload, balanceQuery, upsertBalance, useObservableRecords, type Balance } from "../db";
import type { BalanceFacts } from "./balance";
import { balanceSeedKey } from "./keys";
import { replyData } from "./readReply";

const WATCHED = ["balance_usd", "included_granted_usd", "included_left_usd", "included_resets_at"];
const observeBalance = (): Observable<Balance[]> => balanceQuery().observeWithColumns(WATCHED);

async function seedBalance(): Promise<true> {
  const payload = replyData(await getTeamBalance<unknown>(), "Could not load the balance");
  if (payload !== null) await upsertBalance([balanceFromPayload(payload)]);
  return true;
}

export interface BalanceView {
  /** None while there is no row. */
  facts: BalanceFacts | null;
  /** No row yet and the first read still running. */
  isLoading: boolean;
}

export function useBalance(): BalanceView {
  const seed = useQuery({ queryKey: balanceSeedKey, queryFn: seedBalance, refetchOnWindowFocus: false });
  const row = useObservableRecords("billing-balance", observeBalance).records[0] ?? null;
  const facts: BalanceFacts | null = row
    ? { balanceUsd: row.balanceUsd, includedGrantedUsd: row.includedGrantedUsd ?? null, includedLeftUsd: row.includedLeftUsd ?? null, includedResetsAt: row.includedResetsAt ?? null }
    : null;
  return { facts, isLoading: facts === null && seed.isPending };
}
