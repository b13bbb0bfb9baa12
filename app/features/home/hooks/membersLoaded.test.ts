import { describe, expect, it } from "vitest";
import { membersLoaded } from "./useSidebarData";

describe("members count as loaded", () => {
  it.each<[string, boolean, boolean, number, boolean, boolean]>([
    ["before the live reads emit", false, true, 2, true, false],
    ["before the numbers' read emits", true, false, 2, true, false],
    ["rows stored, fetch still running", true, true, 2, false, true],
    ["no rows, fetch running", true, true, 0, false, false],
    ["no rows, fetch finished (also when refused)", true, true, 0, true, true],
  ])("%s", (_name, team, numbers, rows, finished, expected) => {
    expect(membersLoaded(team, numbers, rows, finished)).toBe(expected);
  });
});
