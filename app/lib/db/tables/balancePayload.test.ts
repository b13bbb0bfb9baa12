import { describe, expect, it } from "vitest";
import { useEmptyDatabase } from "../testing";
import { balanceFromPayload, getBalance, upsertBalance } from "./singleRows";

useEmptyDatabase();

const RESETS = "2026-04-01T00:00:00Z";

describe("the balance payload as the row's columns", () => {
  it.each([
    [
      "with included credit",
      { balance_usd: "25.00", included_credit: { granted_usd: "20.00", left_usd: "12.50", resets_at: RESETS } },
      { balance_usd: "25.00", included_granted_usd: "20.00", included_left_usd: "12.50", included_resets_at: Date.parse(RESETS) },
    ],
    ["amounts as numbers", { balance_usd: 7.5, included_credit: { granted_usd: 20, left_usd: 0, resets_at: RESETS } }, { balance_usd: 7.5, included_granted_usd: 20, included_left_usd: 0, included_resets_at: Date.parse(RESETS) }],
    ["credit null", { balance_usd: "3.00", included_credit: null }, { balance_usd: "3.00", included_granted_usd: null, included_left_usd: null, included_resets_at: null }],
    ["no credit field", { balance_usd: "3.00" }, { balance_usd: "3.00", included_granted_usd: null, included_left_usd: null, included_resets_at: null }],
    ["an unreadable reset time", { balance_usd: "1", included_credit: { granted_usd: "20", left_usd: "5", resets_at: "soon" } }, { included_granted_usd: "20", included_resets_at: null }],
    ["a reset time that is not text", { balance_usd: "1", included_credit: { granted_usd: "20", left_usd: "5", resets_at: 1775001600 } }, { included_resets_at: null }],
    ["no payload", null, { balance_usd: undefined, included_granted_usd: null, included_left_usd: null, included_resets_at: null }],
  ])("%s", (_name, payload, columns) => {
    expect(balanceFromPayload(payload, "team_1")).toMatchObject({ team_id: "team_1", ...columns });
  });

  it("a later payload without credit clears the credit columns of the row", async () => {
    await upsertBalance([balanceFromPayload({ balance_usd: "25.00", included_credit: { granted_usd: "20.00", left_usd: "12.50", resets_at: RESETS } }, "team_1")]);
    expect(await getBalance()).toMatchObject({ balanceUsd: "25.00", includedGrantedUsd: "20.00", includedLeftUsd: "12.50", includedResetsAt: Date.parse(RESETS) });
    await upsertBalance([balanceFromPayload({ balance_usd: "-3.00", included_credit: null })]);
    expect(await getBalance()).toMatchObject({ teamId: "team_1", balanceUsd: "-3.00", includedGrantedUsd: null, includedLeftUsd: null, includedResetsAt: null });
  });
});
