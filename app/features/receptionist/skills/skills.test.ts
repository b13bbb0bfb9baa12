import { describe, expect, it } from "vitest";
import { actionCountText, actionsInUse, chipName, newAction, newCustomAction, storedFallback, type SkillAction } from "./actions";
import { docFromInstructions, instructionsFromDoc } from "./instructionsText";
import { menuChoices, menuPlacement, moveHighlight } from "./slashMenu";
import { skillBody } from "./SkillEditor";

const A = "1b0c5a52-6a1e-4c1e-9a55-0d3f5e6a7b01";
const B = "2c1d6b63-7b2f-4d2f-8b66-1e4f6f7b8c02";
const C = "3d2e7c74-8c3a-4e3a-9c77-2f5a7a8c9d03";
const act = (id: string, tool: SkillAction["tool"] = "send_sms"): SkillAction => ({ id, tool, label: id.slice(0, 4) });
const tok = (id: string) => `@[action:${id}]`;

describe("actions in use", () => {
  const stored = [act(A), act(B, "transfer_call")];
  it.each([
    ["in the order of first mention, an action twice counted once", `${tok(B)} then ${tok(A)} and ${tok(B)}`, stored, [], [B, A]],
    ["a chip deleted drops its action", `only ${tok(A)}`, stored, [], [A]],
    ["a token in upper case", `go ${tok(A.toUpperCase())}`, stored, [], [A]],
    ["a token whose action is missing is dropped", `${tok(C)} ${tok(A)}`, stored, [], [A]],
    ["no token, loaded without tokens: every stored action", "plain text", stored, stored, [A, B]],
    ["the last chip removed from chip-holding instructions drops them all", "plain text", stored, [], []],
    ["text that only looks like a token", "@[action:not-a-uuid]", stored, [], []],
  ])("%s", (_, text, actions, fallback, ids) => {
    expect(actionsInUse(text, actions, fallback).map((a) => a.id)).toEqual(ids);
  });

  it.each([
    ["stored instructions without a token keep the stored actions", "Say hi", 2],
    ["stored instructions with a token keep none when it goes", `Say ${tok(A)}`, 0],
  ])("%s", (_, text, count) => {
    expect(storedFallback(text, stored)).toHaveLength(count);
  });

  it.each([
    [0, "No actions"],
    [1, "1 action"],
    [4, "4 actions"],
  ])("%i actions read %s", (n, text) => expect(actionCountText(n)).toBe(text));

  it("new actions and chip names", () => {
    expect(newAction("send_sms", A)).toEqual({ id: A, tool: "send_sms", label: "A text", body: "" });
    expect(newAction("transfer_call", A)).toEqual({ id: A, tool: "transfer_call", label: "The team", targets: [] });
    expect(newAction("book_appointment", A)).toEqual({ id: A, tool: "book_appointment", label: "An appointment" });
    const custom = newCustomAction({ id: "ct_1", name: "Book a viewing" }, A);
    expect(custom).toEqual({ id: A, tool: "custom", label: "Book a viewing", tool_id: "ct_1" });
    expect(chipName(custom, [{ id: "ct_1", name: "Renamed" }])).toBe("Renamed");
    expect(chipName(custom, [])).toBe("Book a viewing");
    expect(chipName({ ...custom, label: "" }, [])).toBe("Custom tool");
    expect(chipName(newAction("book_appointment", A), [])).toBe("Book an appointment");
  });
});

describe("instructions text and chips", () => {
  it.each([
    ["text with a line break and a chip", `Hello\nput them through ${tok(A)}.`, [A], `Hello\nput them through ${tok(A)}.`],
    ["a token in upper case becomes a chip in lower case", `x ${tok(A.toUpperCase())}`, [A], `x ${tok(A)}`],
    ["a token of a missing action is dropped", `a ${tok(C)}b`, [A], "a b"],
    ["no UUID stays text", "see @[action:123]", [A], "see @[action:123]"],
    ["a user token stays text", `@[user:${A}]`, [A], `@[user:${A}]`],
    ["empty", "", [], ""],
  ])("%s", (_, text, ids, back) => {
    expect(instructionsFromDoc(docFromInstructions(text, ids))).toBe(back);
  });

  it("joins blocks with a newline", () => {
    expect(instructionsFromDoc({ type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: "a" }] }, { type: "paragraph" }, { type: "paragraph", content: [{ type: "actionChip", attrs: { id: A } }] }] })).toBe(`a\n\n${tok(A)}`);
  });
});

describe("the / menu", () => {
  const catalogue = [
    { tool: "send_sms", name: "Send SMS", description: "", available: true, requirement: null },
    { tool: "transfer_call", name: "Transfer call", description: "", available: true, requirement: null },
    { tool: "book_appointment", name: "Book an appointment", description: "", available: false, requirement: "Connect a calendar" },
    { tool: "unknown_thing", name: "Trace", description: "", available: true, requirement: null },
  ];
  const tools = [
    { id: "ct_1", name: "Track parcel", description: "", enabled: true },
    { id: "ct_2", name: "Trade in", description: "", enabled: false },
  ];
  it.each([
    ["", ["tool:send_sms", "tool:transfer_call", "tool:book_appointment", "custom:ct_1"]],
    ["tra", ["tool:transfer_call", "custom:ct_1"]],
    ["TRANS", ["tool:transfer_call"]],
    ["book", ["tool:book_appointment"]],
    ["zzz", []],
  ])("query %j", (query, keys) => {
    expect(menuChoices(catalogue, tools, query).map((c) => c.key)).toEqual(keys);
  });

  it("an unavailable tool cannot be picked", () => {
    expect(menuChoices(catalogue, tools, "book")[0]).toMatchObject({ pickable: false });
  });

  it.each([
    [0, 1, 3, 1],
    [2, 1, 3, 0],
    [0, -1, 3, 2],
    [0, 1, 0, 0],
  ] as const)("from %i by %i of %i goes to %i", (from, step, count, to) => {
    expect(moveHighlight(from, step, count)).toBe(to);
  });

  const editor = { left: 100, right: 600, top: 0, bottom: 0 };
  it.each([
    ["below when it fits", { left: 200, right: 200, top: 100, bottom: 120 }, 3, 800, { top: 126, left: 200, below: true }],
    ["above when it would pass the bottom with 12 px to spare", { left: 200, right: 200, top: 600, bottom: 620 }, 3, 800, { top: 600 - 6 - 170, below: false }],
    ["exactly 12 px to spare still below", { left: 200, right: 200, top: 600, bottom: 612 }, 3, 612 + 6 + 170 + 12, { below: true }],
    ["kept inside the editor's right edge", { left: 500, right: 500, top: 0, bottom: 20 }, 1, 800, { left: 320 }],
    ["kept inside the editor's left edge", { left: 40, right: 40, top: 0, bottom: 20 }, 1, 800, { left: 100 }],
  ])("%s", (_, caret, rows, height, expected) => {
    expect(menuPlacement(caret, editor, rows, height)).toMatchObject(expected);
  });

  // Each group shown ("Actions", "Custom Tools") has a 22 px label above its rows.
  it.each([
    ["one group", 3, 1, 170],
    ["both groups", 4, 2, 4 * 46 + 2 * 22 + 10],
    ["nothing matches", 1, 0, 56],
  ] as const)("%s: %i rows and %i labels are %i px high", (_, rows, labels, height) => {
    expect(menuPlacement({ left: 200, right: 200, top: 0, bottom: 20 }, editor, rows, 2_000, labels).height).toBe(height);
  });

  it("opens above when a second group's label no longer fits below", () => {
    const caret = { left: 200, right: 200, top: 600, bottom: 612 };
    const room = 612 + 6 + 170 + 12;
    expect(menuPlacement(caret, editor, 3, room, 1).below).toBe(true);
    expect(menuPlacement(caret, editor, 3, room, 2)).toMatchObject({ below: false, top: 600 - 6 - 192 });
  });
});

describe("a skill's save", () => {
  const stored = { id: "sk", emoji: "💼", name: "Sales", description: "", instructions: "Say hi", position: 2, enabled: false, tools: [act(A), act(B)] };
  it.each([
    ["a blank name", { name: " ", emoji: "", description: "", instructions: "x" }, null, "Name and instructions are required"],
    ["blank instructions", { name: "A", emoji: "", description: "", instructions: "  " }, null, "Name and instructions are required"],
  ])("refuses %s", (_, form, skill, text) => {
    expect(skillBody(form, [], skill)).toBe(text);
  });

  it("trims, leaves out a blank emoji and description, and keeps a new skill on", () => {
    expect(skillBody({ name: " Pricing ", emoji: " ", description: " ", instructions: ` Quote ${tok(A)} ` }, [act(A)], null)).toEqual({ name: "Pricing", instructions: `Quote ${tok(A)}`, enabled: true, tools: [act(A)] });
  });

  it("a stored skill without tokens keeps its actions and its state; new actions without chips are not sent", () => {
    expect(skillBody({ name: "Sales", emoji: "💼", description: "d", instructions: "Say hello" }, [...stored.tools, act(C)], stored)).toMatchObject({ emoji: "💼", description: "d", enabled: false, tools: stored.tools });
  });
});
