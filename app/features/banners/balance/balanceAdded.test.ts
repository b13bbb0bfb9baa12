import { describe, expect, it } from "vitest";
import { balanceAddedAmount, clearTopUpMark, markTopUpStarted, TOP_UP_MARK_KEY, topUpMarkMatches, withoutBalanceKeys } from "./balanceAdded";

function memoryStorage(): Storage {
  const items = new Map<string, string>();
  return {
    get length() {
      return items.size;
    },
    clear: () => items.clear(),
    getItem: (key) => items.get(key) ?? null,
    key: (i) => [...items.keys()][i] ?? null,
    removeItem: (key) => void items.delete(key),
    setItem: (key, value) => void items.set(key, String(value)),
  };
}

describe("the amount a top-up return carries", () => {
  it.each([
    ["?balance_added=12.50&checkout=cs_1", "12.50"],
    ["?balance_added=1000.00", "1000.00"],
    ["?balance_added=12.5", null],
    ["?balance_added=25", null],
    ["?balance_added=12.500", null],
    ["?balance_added=-1.00", null],
    ["?balance_added=1e3.00", null],
    ["?balance_added=", null],
    ["?checkout=cs_1", null],
    ["", null],
  ])("%s → %s", (search, amount) => {
    expect(balanceAddedAmount(search)).toBe(amount);
  });
});

describe("the mark a top-up leaves in this tab", () => {
  it.each([
    ["the amount this tab started", 12.5, "12.50", true],
    ["a whole amount", 25, "25.00", true],
    ["another amount", 25, "1000.00", false],
    ["no top-up started", null, "1000.00", false],
  ])("%s", (_name, started, returned, shows) => {
    const storage = memoryStorage();
    if (started !== null) markTopUpStarted(started, storage);
    expect(topUpMarkMatches(returned, storage)).toBe(shows);
  });

  it("is gone once the notice has been seen", () => {
    const storage = memoryStorage();
    markTopUpStarted(50, storage);
    clearTopUpMark(storage);
    expect(storage.getItem(TOP_UP_MARK_KEY)).toBeNull();
    expect(topUpMarkMatches("50.00", storage)).toBe(false);
  });

  it("is not left for amounts that are none", () => {
    const storage = memoryStorage();
    markTopUpStarted(Number.NaN, storage);
    markTopUpStarted(0, storage);
    expect(storage.length).toBe(0);
  });
});

describe("the address after the notice", () => {
  it.each([
    ["?balance_added=12.50&checkout=cs_1", ""],
    ["?tab=calls&balance_added=12.50&checkout=cs_1&thread=t1", "?tab=calls&thread=t1"],
    ["?thread=t1", "?thread=t1"],
  ])("%s → %s", (search, rest) => {
    expect(withoutBalanceKeys(search)).toBe(rest);
  });
});
