import { describe, expect, it } from "vitest";
import { availableUsd, balanceExplanation, creditCaption, includedCredit, includedLabel, type BalanceFacts } from "./balance";

const NOW = new Date("2026-03-14T12:00:00Z");
const RESETS = Date.parse("2026-04-01T00:00:00Z");
const facts = (over: Partial<BalanceFacts> = {}): BalanceFacts => ({ balanceUsd: "25.00", includedGrantedUsd: "20", includedLeftUsd: "12.5", includedResetsAt: RESETS, ...over });

describe("includedCredit", () => {
  it.each<[string, Partial<BalanceFacts>, Date, { grantedUsd: number; leftUsd: number; usedUsd: number; resetsAt: string } | null]>([
    ["part used", {}, NOW, { grantedUsd: 20, leftUsd: 12.5, usedUsd: 7.5, resetsAt: "2026-04-01T00:00:00.000Z" }],
    ["left above granted counts as granted", { includedLeftUsd: "35" }, NOW, { grantedUsd: 20, leftUsd: 20, usedUsd: 0, resetsAt: "2026-04-01T00:00:00.000Z" }],
    ["left below 0 counts as 0", { includedLeftUsd: "-4" }, NOW, { grantedUsd: 20, leftUsd: 0, usedUsd: 20, resetsAt: "2026-04-01T00:00:00.000Z" }],
    ["left not a number counts as 0", { includedLeftUsd: "n/a" }, NOW, { grantedUsd: 20, leftUsd: 0, usedUsd: 20, resetsAt: "2026-04-01T00:00:00.000Z" }],
    ["a reset that has passed: back in full until next month", { includedLeftUsd: "0", includedResetsAt: Date.parse("2026-03-01T00:00:00Z") }, NOW, { grantedUsd: 20, leftUsd: 20, usedUsd: 0, resetsAt: "2026-04-01T00:00:00.000Z" }],
    ["at the reset instant itself", { includedLeftUsd: "0" }, new Date(RESETS), { grantedUsd: 20, leftUsd: 20, usedUsd: 0, resetsAt: "2026-05-01T00:00:00.000Z" }],
    ["passed on a month's last day", { includedResetsAt: Date.parse("2026-03-31T00:00:00Z") }, new Date("2026-03-31T23:30:00Z"), { grantedUsd: 20, leftUsd: 20, usedUsd: 0, resetsAt: "2026-04-01T00:00:00.000Z" }],
    ["passed on December's last day", { includedResetsAt: Date.parse("2026-12-01T00:00:00Z") }, new Date("2026-12-31T23:59:00Z"), { grantedUsd: 20, leftUsd: 20, usedUsd: 0, resetsAt: "2027-01-01T00:00:00.000Z" }],
    ["granted 0", { includedGrantedUsd: "0" }, NOW, null],
    ["granted negative", { includedGrantedUsd: "-5" }, NOW, null],
    ["granted empty", { includedGrantedUsd: "" }, NOW, null],
    ["granted absent", { includedGrantedUsd: null }, NOW, null],
    ["granted not a number", { includedGrantedUsd: "lots" }, NOW, null],
    ["no reset time", { includedResetsAt: null }, NOW, null],
  ])("%s", (_name, over, now, expected) => {
    const credit = includedCredit(facts(over), now);
    expect(credit && { ...credit, resetsAt: credit.resetsAt.toISOString() }).toEqual(expected);
  });

  it("no facts, no credit", () => expect(includedCredit(null, NOW)).toBeNull());
});

describe("the balance section's texts", () => {
  it("a passed reset of 20 shows it whole, $0.00 used, back on the next month's first day", () => {
    const credit = includedCredit(facts({ includedResetsAt: Date.parse("2026-03-01T00:00:00Z"), includedLeftUsd: "3" }), NOW)!;
    expect(creditCaption(credit)).toBe("$0.00 used this month · back to $20.00 on Apr 1");
    expect(balanceExplanation(credit, 25)).toBe("Included credit is used first. What you add never expires.");
    expect(availableUsd(facts(), credit)).toBe(45);
  });

  it.each([
    ["credit left", "12.5", "25.00", "$7.50 used this month · back to $20.00 on Apr 1", "Included credit is used first. What you add never expires."],
    ["used up, balance left", "0", "25.00", "Used up · back to $20.00 on Apr 1", "Included credit is used up, so calls are now spending what you added. It comes back on Apr 1."],
    ["used up, nothing added", "-2", "0", "Used up · back to $20.00 on Apr 1", "Calls out and the AI receptionist are paused until you add balance or your credit comes back on Apr 1. Calls in still ring your team."],
    ["used up, balance negative", "0", "-3", "Used up · back to $20.00 on Apr 1", "Calls out and the AI receptionist are paused until you add balance or your credit comes back on Apr 1. Calls in still ring your team."],
  ])("%s", (_name, left, balance, caption, explanation) => {
    const f = facts({ includedLeftUsd: left, balanceUsd: balance });
    const credit = includedCredit(f, NOW)!;
    expect(creditCaption(credit)).toBe(caption);
    expect(balanceExplanation(credit, Number(balance))).toBe(explanation);
  });

  it("without included credit", () => {
    expect(balanceExplanation(null, 25)).toBe("Covers call minutes and AI receptionist usage. Your plan and numbers are charged to your card.");
    expect(availableUsd(facts({ balanceUsd: "7.25" }), null)).toBe(7.25);
    expect(availableUsd(facts({ balanceUsd: "oops" }), null)).toBe(0);
  });

  it.each([
    ["Pro", "Included with Pro"],
    [null, "Included with your plan"],
    ["", "Included with your plan"],
  ])("includedLabel(%j)", (name, label) => expect(includedLabel(name)).toBe(label));
});
