// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createAskArea, STOP_MARKER } from "./ask.mjs";
import { loadFixtures } from "./fixtures.mjs";

let area: ReturnType<typeof createAskArea>;
let fixtures: any;
let sent: any[];
const send = (m: unknown) => sent.push(m);
const ask = (text: string, thread_id: string | null = null) => area.frame({ type: "ask_send", text, thread_id, time_zone: "UTC" }, { session: {}, send });
const types = () => sent.map((m) => m.type);

beforeEach(() => {
  vi.useFakeTimers();
  fixtures = loadFixtures();
  sent = [];
  area = createAskArea({ fixtures, push: () => {}, now: () => new Date(), timers: { setTimeout, clearTimeout } as any });
});
afterEach(() => vi.useRealTimers());

describe("the stand-in's seeded threads", () => {
  // The page groups threads by the day it is when it reads them.
  it("keep the day their age gives them when read after a midnight the run has crossed", () => {
    let clock = new Date(2026, 11, 17, 23, 58);
    const late = createAskArea({ fixtures, push: () => {}, now: () => clock, timers: { setTimeout, clearTimeout } as any });
    clock = new Date(2026, 11, 18, 0, 1);
    const [, list] = late.handlers.listAskThreads({}) as any;
    const daysBack = (iso: string) => {
      const day = new Date(iso);
      return Math.round((new Date(2026, 11, 18).getTime() - new Date(day.getFullYear(), day.getMonth(), day.getDate()).getTime()) / 86_400_000);
    };
    const seeded = new Map<string, number>(fixtures.askThreads.map((t: any) => [t.id, Math.floor(t.updatedHoursAgo / 24)]));
    for (const thread of list.data.threads) expect([thread.id, daysBack(thread.updatedAt)]).toEqual([thread.id, seeded.get(thread.id)]);
    expect(list.data.threads.map((t: any) => t.id)).toEqual([...fixtures.askThreads].sort((a: any, b: any) => a.updatedHoursAgo - b.updatedHoursAgo).map((t: any) => t.id));
  });
});

describe("the stand-in's assistant", () => {
  it("streams a new thread's answer and stores it as the service's messages", async () => {
    ask("Add a contact from my last call");
    await vi.runAllTimersAsync();
    expect(types()[0]).toBe("ask_started");
    expect(types().slice(1, 3)).toEqual(["ask_trail", "ask_trail"]);
    expect(types().filter((t) => t === "ask_delta").length).toBeGreaterThan(3);
    expect(types().slice(-2)).toEqual(["ask_change", "ask_done"]);
    const threadId = sent[0].thread_id;
    const [, thread] = area.handlers.getAskThread({ params: { thread_id: threadId } }) as any;
    expect(thread.data.messages.map((m: any) => m.role)).toEqual(["user", "assistant", "user"]);
    expect(thread.data.messages[1].content[1].text).toContain("| Caller | Time | Outcome |");
    expect(thread.data.changes).toHaveLength(1);
    const [, list] = area.handlers.listAskThreads({}) as any;
    expect(list.data.threads[0].id).toBe(threadId);
    expect(list.data.threads).toHaveLength(6);
  });

  it("holds after the first text until released, and Stop stores the marker", async () => {
    area.control["POST ask/script"]({ hold: true, text: "one two three four five six seven eight nine ten eleven twelve" });
    ask("What did I miss?", "th_missed");
    await vi.runAllTimersAsync();
    expect(types().filter((t) => t === "ask_delta")).toHaveLength(1);
    area.frame({ type: "ask_stop" }, { session: {}, send });
    expect(sent.at(-1)).toEqual({ type: "ask_done", thread_id: "th_missed", stop_reason: "stopped" });
    const [, thread] = area.handlers.getAskThread({ params: { thread_id: "th_missed" } }) as any;
    expect(thread.data.messages.at(-1).content.at(-1).text).toBe(STOP_MARKER);
    expect(area.control["POST ask/release"]({})).toEqual([200, { released: false }]);
  });

  it("fails by script, refuses members, and settles a change once", async () => {
    area.control["POST ask/script"]({ fail: "Too many questions." });
    ask("Q", "th_week");
    await vi.runAllTimersAsync();
    expect(sent.at(-1)).toMatchObject({ type: "ask_failed", message: "Too many questions." });
    expect(area.handlers.applyAskChange({ params: { change_id: "ch_seed" } })[0]).toBe(200);
    expect(area.handlers.discardAskChange({ params: { change_id: "ch_seed" } })).toMatchObject([400, { message: "This change was already applied." }]);
    expect(area.handlers.getAskThread({ params: { thread_id: "th_nope" } })[0]).toBe(404);
    fixtures.account.user.is_admin = false;
    fixtures.account.user.is_owner = false;
    expect(area.handlers.listAskThreads({})[0]).toBe(403);
  });
});
