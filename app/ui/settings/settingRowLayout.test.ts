import { describe, expect, it } from "vitest";
import { settingRowLayout } from "./settingRowLayout";

describe("setting row layout", () => {
  it.each<[string, { block?: boolean; hasDescription: boolean; width: number }, string]>([
    ["block always stacks", { block: true, hasDescription: false, width: 900 }, "block"],
    ["description below 480 px", { hasDescription: true, width: 479 }, "stacked"],
    ["description from 480 px", { hasDescription: true, width: 480 }, "beside"],
    ["no description shares a line", { hasDescription: false, width: 200 }, "inline"],
  ])("%s", (_name, input, expected) => {
    expect(settingRowLayout(input)).toBe(expected);
  });
});
