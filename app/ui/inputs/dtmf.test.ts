import { describe, expect, it } from "vitest";
import { dtmfPair } from "./dtmf";

describe("dtmfPair", () => {
  it.each([
    ["1", [1209, 697]],
    ["5", [1336, 770]],
    ["9", [1477, 852]],
    ["*", [1209, 941]],
    ["0", [1336, 941]],
    ["#", [1477, 941]],
    ["A", [1633, 697]],
    ["d", [1633, 941]],
    ["E", null],
    ["", null],
  ])("%j → %j", (key, pair) => expect(dtmfPair(key)).toEqual(pair));
});
