import { describe, expect, it } from "vitest";
import { pickerState } from "./pickerState";

describe("the picker's state", () => {
  it.each([
    [{ loaded: false, count: 3, fetching: false, failed: false }, "loading"],
    [{ loaded: true, count: 0, fetching: true, failed: false }, "loading"],
    [{ loaded: true, count: 2, fetching: true, failed: false }, "list"],
    [{ loaded: true, count: 0, fetching: false, failed: true }, "failed"],
    [{ loaded: true, count: 2, fetching: false, failed: true }, "list"],
    [{ loaded: true, count: 0, fetching: false, failed: false }, "empty"],
  ])("%j is %s", (input, state) => {
    expect(pickerState(input)).toBe(state);
  });
});
