// Unread state on the memory database: the baseline, seen marks, the counts,
// marks made only while someone looks, and "Mark as read".
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, renderHook, waitFor } from "@testing-library/react";
import { database, syncCommentsFromAPI, syncConversationsFromAPI, syncSmsMessagesFromAPI, syncWhatsappMessagesFromAPI, type ConversationSeen } from "../../../lib/db";
import { useEmptyDatabase } from "../../../lib/db/testing";
import { setAttentionSource, type AttentionSource } from "../../../lib/attention";
import { serverClock } from "../../../lib/realtime/serverClock";
import { currentUserStore } from "../../../lib/stores/current-user-store";
import { recordSeenBaseline, BASELINE_POLL_MS } from "./baseline";
import { useMentionCounts, usePhoneUnreadCounts, useWhatsappUnreadCounts } from "./counts";
import { markConversationRead } from "./markConversationRead";
import { BASELINE_KEY, markSeen, readSeen, setSeenBaseline } from "./seen";
import { useMessageThreadSeen, usePhoneThreadSeen, type SeenEntry } from "./threadSeen";

useEmptyDatabase();

const ME = "usr_me";
const NUMBER = "pn_1";
const ADA = "+15550100201";
const T0 = Date.parse("2026-03-01T12:00:00.000Z");
const iso = (ms: number) => new Date(ms).toISOString();

const seenRows = () => database.get<ConversationSeen>("conversation_seen").query().fetch();
const seenOf = async (key: string) => (await seenRows()).filter((r) => r.phoneE164 === key).map((r) => r.lastSeenAt);

function inboundText(id: string, at: number, from = ADA) {
  return { id, phone_number_id: NUMBER, direction: "inbound", sender: "contact", from_e164: from, to_e164: "+15550100100", body: "hi", status: "received", created_at: iso(at), updated_at: iso(at) };
}

function inboundWhatsapp(id: string, at: number) {
  return { id, conversation_id: "conv_wa_1", direction: "inbound", body: "hi", created_at: iso(at), updated_at: iso(at) };
}

beforeEach(() => {
  currentUserStore.setState({ userId: ME });
});

afterEach(() => {
  setAttentionSource(null);
  serverClock.reset();
  vi.useRealTimers();
});

describe("seen marks", () => {
  it("never lower a key's time, and never move the baseline", async () => {
    await setSeenBaseline(T0);
    await setSeenBaseline(T0 + 5_000);
    await markSeen(ADA, T0 + 100);
    await markSeen(ADA, T0 + 50);
    expect(await seenOf(ADA)).toEqual([T0 + 100]);
    expect(await seenOf(BASELINE_KEY)).toEqual([T0]);
    expect(await readSeen(ADA)).toBe(T0 + 100);
    expect(await readSeen("+15550109999")).toBe(T0);
  });

  it("make one row when a new key is marked twice at once", async () => {
    await Promise.all([markSeen(ADA, T0 + 1), markSeen(ADA, T0 + 2)]);
    expect(await seenOf(ADA)).toEqual([T0 + 2]);
  });

  it("read as nothing before a baseline exists", async () => {
    expect(await readSeen(ADA)).toBeNull();
  });
});

describe("counts", () => {
  it("query nothing and count nothing before the baseline, then only rows after it", async () => {
    await syncSmsMessagesFromAPI([inboundText("s_old", T0 - 60_000), inboundText("s_new", T0 + 60_000)]);
    const get = vi.spyOn(database, "get");
    const { result } = renderHook(() => usePhoneUnreadCounts([NUMBER]));
    await act(async () => {
      await new Promise((r) => setTimeout(r, 20));
    });
    expect(get.mock.calls.map(([table]) => table).filter((t) => t === "sms_messages" || t === "call_history")).toEqual([]);
    expect(result.current.size).toBe(0);
    get.mockRestore();
    await setSeenBaseline(T0);
    await waitFor(() => expect(result.current.get(`${NUMBER}:${ADA}`)).toBe(1));
  });

  it("clear the count and the mention badge on \"Mark as read\"", async () => {
    await setSeenBaseline(T0);
    await syncSmsMessagesFromAPI([inboundText("s_1", T0 + 1_000), inboundText("s_2", T0 + 2_000)]);
    await syncCommentsFromAPI([
      { id: "c_1", phone_number_id: NUMBER, parent_type: "sms_message", parent_id: "s_1", user_id: "usr_sam", body: "@[user:x] look", mentions: [{ user_id: ME, name: "Me" }], created_at: iso(T0 + 3_000) },
      { id: "c_2", phone_number_id: NUMBER, parent_type: "sms_message", parent_id: "s_1", user_id: ME, body: "mine", mentions: [{ user_id: ME, name: "Me" }], created_at: iso(T0 + 4_000) },
    ]);
    const counts = renderHook(() => usePhoneUnreadCounts([NUMBER]));
    const mentions = renderHook(() => useMentionCounts([NUMBER]));
    await waitFor(() => expect(counts.result.current.get(`${NUMBER}:${ADA}`)).toBe(2));
    await act(() => markConversationRead({ phoneNumberId: NUMBER, contactE164: ADA, tipMs: T0 + 2_000 }));
    await waitFor(() => expect(counts.result.current.size).toBe(0));
    await waitFor(() => expect(mentions.result.current.size).toBe(0));
    expect(await seenOf("comments:s_1")).toEqual([T0 + 3_000]);
  });
});

describe("the baseline", () => {
  it("waits for the service's time and uses it, not a device clock an hour fast", async () => {
    const serviceNow = T0;
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(serviceNow + 3_600_000);
    const timers: Array<() => void> = [];
    const stop = recordSeenBaseline({ now: () => serverClock.serverNow(), elapsed: () => 0, setTimer: (run) => timers.push(run), clearTimer: () => {} });
    await waitFor(() => expect(timers.length).toBe(1));
    expect(await seenOf(BASELINE_KEY)).toEqual([]);
    // The first timed ping: the service says T0 while the device says an hour later.
    const local = Date.now();
    serverClock.sample(serviceNow, local, local);
    timers.shift()!();
    await waitFor(async () => expect((await seenOf(BASELINE_KEY))[0]).toBeCloseTo(serviceNow, -2));
    stop();
    // A text sent a minute after the baseline on the service's clock counts as unread.
    await syncSmsMessagesFromAPI([inboundText("s_1", serviceNow + 60_000)]);
    const { result } = renderHook(() => usePhoneUnreadCounts([NUMBER]));
    await waitFor(() => expect(result.current.get(`${NUMBER}:${ADA}`)).toBe(1));
    expect(BASELINE_POLL_MS).toBeGreaterThan(0);
  });

  it.each([300, 1_000, 4_000])("is the moment the home opened: a WhatsApp message and a mention %i ms later stay unread though the service's time comes 10 s later", async (after) => {
    // The home opens at T0 on the service's clock; the first timed ping answers 10 s later.
    let steady = 5_000;
    const timers: Array<() => void> = [];
    recordSeenBaseline({ now: () => (steady >= 15_000 ? T0 + steady - 5_000 : null), elapsed: () => steady, setTimer: (run) => timers.push(run), clearTimer: () => {} });
    await waitFor(() => expect(timers.length).toBe(1));
    steady = 15_000;
    timers.shift()!();
    await waitFor(async () => expect(await seenOf(BASELINE_KEY)).toEqual([T0]));
    await syncWhatsappMessagesFromAPI([inboundWhatsapp("wa_1", T0 + after)]);
    await syncSmsMessagesFromAPI([inboundText("s_before", T0 - 60_000)]);
    await syncCommentsFromAPI([
      { id: "c_after", phone_number_id: NUMBER, parent_type: "sms_message", parent_id: "s_before", user_id: "usr_sam", body: "@[user:x] look", mentions: [{ user_id: ME, name: "Me" }], created_at: iso(T0 + after) },
    ]);
    const whatsapp = renderHook(() => useWhatsappUnreadCounts());
    const mentions = renderHook(() => useMentionCounts([NUMBER]));
    await waitFor(() => expect([...whatsapp.result.current, ...mentions.result.current]).toEqual([["conv_wa_1", 1], [`${NUMBER}:${ADA}`, 1]]));
  });

  it("is not waited for when one exists already", async () => {
    await setSeenBaseline(T0);
    const setTimer = vi.fn();
    recordSeenBaseline({ now: () => null, elapsed: () => 0, setTimer, clearTimer: () => {} });
    await new Promise((r) => setTimeout(r, 20));
    expect(setTimer).not.toHaveBeenCalled();
  });
});

describe("open threads", () => {
  function attention(initial: { visible: boolean; focused: boolean }) {
    const state = { ...initial };
    const listeners = new Set<() => void>();
    const source: AttentionSource = {
      visible: () => state.visible,
      focused: () => state.focused,
      listen: (fn) => {
        listeners.add(fn);
        return () => listeners.delete(fn);
      },
    };
    setAttentionSource(source);
    return (next: Partial<typeof state>) => {
      Object.assign(state, next);
      for (const fn of listeners) fn();
    };
  }
  const entries = [{ createdAt: T0 + 5_000, direction: "incoming" }, { createdAt: T0 + 9_000, direction: "outgoing" }, { createdAt: T0 + 20_000, kind: "activity", direction: "incoming" }];

  it.each([
    ["hidden", { visible: false, focused: true }],
    ["unfocused", { visible: true, focused: false }],
  ])("hold their marks while %s and make them on return", async (_name, away) => {
    await setSeenBaseline(T0);
    const change = attention(away);
    const { result } = renderHook(() => useMessageThreadSeen("conv_team_1", entries));
    await waitFor(() => expect(result.current).toBe(T0));
    await new Promise((r) => setTimeout(r, 20));
    expect(await seenOf("conv_team_1")).toEqual([]);
    act(() => change({ visible: true, focused: true }));
    await waitFor(async () => expect(await seenOf("conv_team_1")).toEqual([T0 + 5_000]));
    // The divider keeps the time found on opening.
    expect(result.current).toBe(T0);
  });
});

describe("an open phone thread", () => {
  const entry = (at: number, direction: string, kind = "sms"): SeenEntry => ({ createdAt: iso(at), direction, kind });
  // The conversation's latest item says a minute later than anything drawn: its text has not reached the page.
  const looking: AttentionSource = { visible: () => true, focused: () => true, listen: () => () => {} };
  beforeEach(() => setAttentionSource(looking));
  const conversation = { id: "conv_ada", kind: "phone", phone_number_id: NUMBER, contact_e164: ADA, last_item_at: iso(T0 + 60_000), last_item_kind: "sms_message" };

  it.each<[string, SeenEntry[], number | null]>([
    ["an incoming text", [entry(T0 + 1_000, "incoming")], T0 + 1_000],
    ["an outgoing text after it", [entry(T0 + 1_000, "incoming"), entry(T0 + 4_000, "outgoing")], T0 + 4_000],
    ["a call as the newest", [entry(T0 + 1_000, "incoming"), entry(T0 + 7_000, "incoming", "call")], T0 + 7_000],
    ["an assignment line after the last text", [entry(T0 + 1_000, "outgoing"), entry(T0 + 30_000, "incoming", "activity")], T0 + 1_000],
    ["nothing drawn yet", [], null],
  ])("is seen up to the newest entry drawn: %s", async (_name, entries, expected) => {
    await setSeenBaseline(T0);
    await syncConversationsFromAPI([conversation]);
    renderHook(() => usePhoneThreadSeen({ contact: ADA, entries }));
    if (expected === null) {
      await new Promise((r) => setTimeout(r, 30));
      expect(await seenOf(ADA)).toEqual([]);
    } else {
      await waitFor(async () => expect(await seenOf(ADA)).toEqual([expected]));
    }
  });

  it("leaves a text that reaches the page after the thread closed unread, though the service took it earlier", async () => {
    await setSeenBaseline(T0);
    await syncSmsMessagesFromAPI([inboundText("s_1", T0 + 1_000)]);
    const thread = renderHook(() => usePhoneThreadSeen({ contact: ADA, entries: [entry(T0 + 1_000, "incoming")] }));
    await waitFor(async () => expect(await seenOf(ADA)).toEqual([T0 + 1_000]));
    thread.unmount();
    await syncSmsMessagesFromAPI([inboundText("s_2", T0 + 20_000)]);
    const { result } = renderHook(() => usePhoneUnreadCounts([NUMBER]));
    await waitFor(() => expect(result.current.get(`${NUMBER}:${ADA}`)).toBe(1));
  });
});
