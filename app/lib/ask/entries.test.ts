import { describe, expect, it } from "vitest";
import { cardArguments, changeStatusLine, sentenceCaseKey, toolTitle } from "./changes";
import { STOP_MARKER, threadEntries } from "./entries";
import { trailText } from "./trail";
import type { AskThread } from "./types";

const thread: AskThread = {
  toolTitles: { quillmere_search_calls: "Searched calls" },
  changes: [{ id: "ch_1", tool: "quillmere_add_contact", args: { full_name: "Ann", note: "", phone: null }, status: "applied" }],
  messages: [
    { seq: 1, role: "user", content: [{ type: "text", text: "Who called?" }] },
    { seq: 2, role: "assistant", content: [{ type: "tool_use", name: "quillmere_search_calls" }, { type: "text", text: "Ann called." }] },
    { seq: 3, role: "user", content: [{ type: "tool_result", content: "not json" }, { type: "tool_result", content: JSON.stringify({ status: "proposed", changeId: "ch_1" }) }, { type: "tool_result", content: JSON.stringify({ status: "done", changeId: "ch_1" }) }] },
    { seq: 4, role: "assistant", content: [{ type: "text", text: "Shall I add her?" }] },
    { seq: 5, role: "user", content: [{ type: "text", text: "  " }, { type: "text", text: "Stop" }] },
    { seq: 6, role: "assistant", content: [{ type: "text", text: "Partial" }, { type: "text", text: STOP_MARKER }] },
  ],
};

describe("a thread's entries", () => {
  it("joins an answer's messages, attaches proposed changes, and marks a stopped answer", () => {
    const entries = threadEntries(thread);
    expect(entries.map((e) => e.kind)).toEqual(["question", "answer", "question", "answer"]);
    const [, first, , last] = entries as any[];
    expect(first.answer).toEqual({
      steps: [{ tool: "quillmere_search_calls", label: "Searched calls", done: true }],
      text: "Ann called.\n\nShall I add her?",
      cards: [{ id: "ch_1", title: "Add contact", args: thread.changes[0]!.args, status: "applied", error: null }],
      stopped: false,
    });
    expect(entries[2]).toMatchObject({ text: "Stop" });
    expect(last.answer).toMatchObject({ text: "Partial", stopped: true });
  });

  it("stops at the live question's afterSeq", () => {
    expect(threadEntries(thread, 2).map((e) => e.kind)).toEqual(["question", "answer"]);
    expect(threadEntries(thread, 0)).toEqual([]);
  });
});

describe("titles, cards and the trail", () => {
  it.each([
    ["quillmere_search_calls", "Searched calls"],
    ["quillmere_add_contact", "Add contact"],
    ["send_text", "Send text"],
  ])("tool %s reads %s", (tool, title) => expect(toolTitle(tool, thread.toolTitles)).toBe(title));

  it.each([
    ["startTime", "Start time"],
    ["phone_number", "Phone number"],
    ["contactID", "Contact id"],
  ])("key %s reads %s", (key, label) => expect(sentenceCaseKey(key)).toBe(label));

  it("lists arguments neither null nor empty, sorted, objects as JSON", () => {
    expect(cardArguments({ zeta: 0, alpha: "a", empty: "", none: null, list: [], obj: { a: 1 }, flag: false })).toEqual([
      { key: "alpha", label: "Alpha", value: "a" },
      { key: "flag", label: "Flag", value: "false" },
      { key: "obj", label: "Obj", value: '{"a":1}' },
      { key: "zeta", label: "Zeta", value: "0" },
    ]);
  });

  it.each([
    ["applied", null, "Applied"],
    ["proposed", null, "Nothing changes until you apply it."],
    ["applying", null, "Applying…"],
    ["discarded", null, "Discarded. Nothing changed."],
    ["failed", "Contact exists", "Didn't apply: Contact exists"],
    ["failed", null, "Didn't apply: something went wrong"],
  ] as const)("status %s → %s", (status, error, line) => expect(changeStatusLine(status, error)).toBe(line));

  const step = (label: string, done = true, tool = label) => ({ tool, label, done });
  it.each([
    { steps: [], running: true, hasText: false, text: "" },
    { steps: [step("Searching calls", false)], running: true, hasText: false, text: "Searching calls…" },
    { steps: [step("Searching calls")], running: true, hasText: false, text: "Thinking…" },
    { steps: [step("A"), step("B"), step("A")], running: false, hasText: true, text: "A · B" },
    { steps: [step("A"), step("B"), step("C"), step("D"), step("E")], running: false, hasText: true, text: "A · B · C · 2 more" },
  ])("trail $text", ({ steps, running, hasText, text }) => expect(trailText(steps, running, hasText)).toBe(text));
});
