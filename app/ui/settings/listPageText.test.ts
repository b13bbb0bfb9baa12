import { describe, expect, it } from "vitest";
import { listEmptyText } from "./listPageText";

describe("list page empty text", () => {
  const noun = { singular: "number", plural: "numbers" };
  it.each<[string, { loading: boolean; total: number; shown: number; query: string }, string | null]>([
    ["loading with no rows", { loading: true, total: 0, shown: 0, query: "" }, "Loading numbers…"],
    ["loading with rows already", { loading: true, total: 2, shown: 2, query: "" }, null],
    ["nothing matches", { loading: false, total: 2, shown: 0, query: "zz" }, "No matching numbers"],
    ["none at all", { loading: false, total: 0, shown: 0, query: "" }, "No numbers yet"],
    ["a blank query counts as none", { loading: false, total: 0, shown: 0, query: "  " }, "No numbers yet"],
  ])("%s", (_name, input, expected) => {
    expect(listEmptyText({ noun, ...input })).toBe(expected);
  });
});
