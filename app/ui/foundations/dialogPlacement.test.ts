import { describe, expect, it } from "vitest";
import { dialogPlacement } from "./dialogPlacement";

describe("dialogPlacement", () => {
  it.each([
    [900, 1000, { kind: "centred" }],
    [300, 1000, { kind: "upper", centre: 300 }],
    // 300 − 284 = 16 px from the top: still on the line.
    [568, 1000, { kind: "upper", centre: 300 }],
    [570, 1000, { kind: "centred" }],
    [100, 200, { kind: "centred" }],
  ])("%i px dialog in a %i px window", (h, H, expected) => expect(dialogPlacement(h, H)).toEqual(expected));
});
