import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { applyAskMessage, askConnectionLost, askStore, resetAsk, setAskSender, settleTurn, startTurn } from "./askStore";
import { LOST_CONNECTION } from "./liveTurn";

let sent: Array<[string | null, string]>;
let connected: boolean;
let remove: () => void;

beforeEach(() => {
  sent = [];
  connected = true;
  remove = setAskSender({ send: (t, text) => (connected ? (sent.push([t, text]), true) : false), stop: () => connected });
});
afterEach(() => {
  remove();
  resetAsk();
});

const live = () => askStore.getState().live!;
const feed = (...messages: Array<Record<string, unknown> & { type: string }>) => messages.forEach(applyAskMessage);

describe("a live answer", () => {
  it.each([
    {
      name: "text after a tool step starts a paragraph; a step before any text does not",
      messages: [{ type: "ask_trail", tool: "calls", label: "Looking at calls", done: false }, { type: "ask_delta", text: "You missed" }, { type: "ask_delta", text: " 3 calls." }, { type: "ask_trail", tool: "calls", label: "Looking at calls", done: true }, { type: "ask_delta", text: "Two called back." }],
      text: "You missed 3 calls.\n\nTwo called back.",
      steps: [["calls", true]],
    },
    {
      name: "a finished step completes the last unfinished one of its tool, from the end",
      messages: [{ type: "ask_trail", tool: "a", label: "A1", done: false }, { type: "ask_trail", tool: "b", label: "B", done: false }, { type: "ask_trail", tool: "a", label: "A2", done: false }, { type: "ask_trail", tool: "a", label: "A2 done", done: true }],
      text: "",
      steps: [["a", false], ["b", false], ["a", true]],
    },
    {
      name: "a finished step with nothing to complete is added",
      messages: [{ type: "ask_trail", tool: "a", label: "A", done: true }],
      text: "",
      steps: [["a", true]],
    },
    {
      name: "another thread's messages are ignored once the turn has its thread",
      messages: [{ type: "ask_started", thread_id: "th_1", title: "Missed" }, { type: "ask_delta", thread_id: "th_2", text: "other" }, { type: "ask_delta", thread_id: "th_1", text: "mine" }],
      text: "mine",
      steps: [],
    },
  ])("$name", ({ messages, text, steps }) => {
    startTurn(null, "What did I miss?", 0);
    feed(...messages);
    expect(live().answer.text).toBe(text);
    expect(live().answer.steps.map((s) => [s.tool, s.done])).toEqual(steps);
  });

  it("takes the thread from ask_started, records every title, and ends by the stop reason", () => {
    feed({ type: "ask_started", thread_id: "th_idle", title: "Elsewhere" });
    expect(askStore.getState().titles).toEqual({ th_idle: "Elsewhere" });
    startTurn(null, "Q", 0);
    feed({ type: "ask_started", thread_id: "th_9", title: "Q title" }, { type: "ask_change", change: { id: "ch_1", title: "Add contact", args: { name: "Ann" }, status: "weird" } });
    expect(live()).toMatchObject({ threadId: "th_9", answer: { cards: [{ id: "ch_1", status: "proposed" }] } });
    feed({ type: "ask_done", stop_reason: "stopped" });
    expect(live()).toMatchObject({ status: "stopped", answer: { stopped: true } });
    // A finished answer takes no more text.
    feed({ type: "ask_delta", text: "late" });
    expect(live().answer.text).toBe("");
    expect(askStore.getState().titles.th_9).toBe("Q title");
  });

  it("refuses a second question while one runs, and any when the connection can't send", () => {
    expect(startTurn("th_1", "first", 4)).not.toBeNull();
    expect(startTurn("th_1", "second", 4)).toBeNull();
    feed({ type: "ask_done", stop_reason: "end_turn" });
    connected = false;
    expect(startTurn("th_1", "third", 4)).toBeNull();
    expect(sent).toEqual([["th_1", "first"]]);
  });

  it("a failure stays under its thread after settling, until the next question there", () => {
    const turn = startTurn("th_1", "Q", 2)!;
    feed({ type: "ask_failed", message: "The assistant is busy." });
    expect(live()).toMatchObject({ status: "failed", failure: "The assistant is busy." });
    settleTurn(turn);
    expect(askStore.getState()).toMatchObject({ live: null, failures: { th_1: "The assistant is busy." } });
    startTurn("th_1", "again", 2);
    expect(askStore.getState().failures).toEqual({});
  });

  it("a lost connection fails a running answer only; settling waits for the end", () => {
    const turn = startTurn(null, "Q", 0)!;
    settleTurn(turn);
    expect(live().status).toBe("running");
    askConnectionLost();
    expect(live()).toMatchObject({ status: "failed", failure: LOST_CONNECTION });
    settleTurn(turn + 1);
    expect(askStore.getState().live).not.toBeNull();
    // Without a thread id there is nothing to leave the failure under.
    settleTurn(turn);
    expect(askStore.getState()).toMatchObject({ live: null, failures: {} });
  });
});
