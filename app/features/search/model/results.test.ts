import { describe, expect, it } from "vitest";
import type { CallRow } from "../../../lib/calls";
import { searchPlan } from "./plan";
import { moveHighlight, resultsView, searchedText, type CallResult, type Found, type MessageResult } from "./results";

describe("which kinds a search runs, with their page sizes", () => {
  it.each([
    ["all, nothing typed", "all", "", "", { call: { pageSize: 5, query: "" }, message: { pageSize: 5, query: "" } }],
    ["all, spaces only", "all", "   ", "", { call: { pageSize: 5, query: "" }, message: { pageSize: 5, query: "" } }],
    [
      "all, typed",
      "all",
      "Ann",
      "ann",
      { contact: { pageSize: 8, query: "ann" }, teammate: { pageSize: 3, query: "ann" }, call: { pageSize: 5, query: "ann" }, message: { pageSize: 5, query: "ann" } },
    ],
    ["contacts pill", "contact", "", "", { contact: { pageSize: 20, query: "" } }],
    ["teammates pill", "teammate", "sam", "sam", { teammate: { pageSize: 20, query: "sam" } }],
    ["calls pill", "call", "+44", "+44", { call: { pageSize: 20, query: "+44" } }],
    ["messages pill", "message", "", "", { message: { pageSize: 20, query: "" } }],
  ] as const)("%s", (_name, pill, typed, query, plan) => {
    expect(searchPlan(pill, typed, query)).toEqual(plan);
  });
});

const call = (id: string, createdAt: number): CallResult => ({ kind: "call", id, row: { id, createdAt } as CallRow, snippet: null, phoneNumberId: null });
const message = (id: string, createdAt: number): MessageResult => ({ kind: "message", id, name: id, counterpartyE164: "+1", body: "", outgoing: false, createdAt, isSaved: false, phoneNumberId: "n" });

const headings = (found: Found, pill: Parameters<typeof resultsView>[0], typed: boolean) =>
  resultsView(pill, typed, found).items.map((i) => (i.type === "heading" ? `# ${i.text}` : `${i.result.kind}:${i.index}`));

describe("the results list", () => {
  it("with nothing typed shows the latest calls and texts together under Recent, at most 8", () => {
    const found: Found = { call: { rows: [1, 3, 5, 7, 9].map((t) => call(`c${t}`, t)), hasMore: true }, message: { rows: [2, 4, 6, 8, 10].map((t) => message(`m${t}`, t)), hasMore: true } };
    const view = resultsView("all", false, found);
    expect(view.items[0]).toEqual({ type: "heading", text: "Recent" });
    expect(view.rows.map((r) => r.kind + (r.kind === "call" ? r.row.createdAt : r.kind === "message" ? r.createdAt : ""))).toEqual([
      "message10", "call9", "message8", "call7", "message6", "call5", "message4", "call3",
    ]);
  });

  it("in a pill with nothing typed is headed by the pill's name", () => {
    expect(headings({ call: { rows: [call("a", 1)], hasMore: false } }, "call", false)).toEqual(["# Calls", "call:0"]);
  });

  it("with a query counts the rows, with + when more can be loaded, and heads each kind", () => {
    const found: Found = {
      contact: { rows: [{ kind: "contact", id: "k", name: "Ann", company: null, phoneE164: "+1" }], hasMore: false },
      teammate: { rows: [], hasMore: false },
      call: { rows: [call("a", 2), call("b", 1)], hasMore: true },
      message: { rows: [message("m", 3)], hasMore: false },
    };
    expect(headings(found, "all", true)).toEqual(["# Results (4+)", "# Contacts", "contact:0", "# Calls", "call:1", "call:2", "# Messages", "message:3"]);
    expect(headings({ ...found, call: { rows: [call("a", 2)], hasMore: false } }, "all", true)[0]).toBe("# Results (3)");
  });

  it("shows nothing, not even a heading, when nothing was found", () => {
    expect(resultsView("all", true, { contact: { rows: [], hasMore: false } }).items).toEqual([]);
  });

  it.each([
    [0, 3, 1, 1],
    [2, 3, 1, 0],
    [0, 3, -1, 2],
    [1, 3, -1, 0],
    [0, 0, 1, 0],
  ] as const)("moving from %i of %i by %i lands on %i", (from, count, step, to) => {
    expect(moveHighlight(from, count, step)).toBe(to);
  });

  it.each([
    [null, "Searched names, numbers, transcripts and texts across all your numbers."],
    [[], "Searched names, numbers, transcripts and texts across all your numbers."],
    [["Sales"], "Searched names, numbers, transcripts and texts on Sales."],
    [["Sales", "Support"], "Searched names, numbers, transcripts and texts on Sales, Support."],
  ])("what was searched: %o", (names, text) => {
    expect(searchedText(names)).toBe(text);
  });
});
