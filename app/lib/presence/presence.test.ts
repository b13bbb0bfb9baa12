import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { currentUserStore } from "../stores/current-user-store";
import { typistsForDisplay, useIsOnline, useTypists } from "./hooks";
import { applyPresence, presenceStore } from "./presenceStore";
import { TypingBeatSender } from "./typingBeat";
import { typingLabel } from "./typingLabel";
import { applyTyping, typingStore } from "./typingStore";
import { noteMoved, useWebhookMoves } from "./webhookMoves";

beforeEach(() => {
  vi.useFakeTimers({ now: 1_700_000_000_000 });
});
afterEach(() => {
  presenceStore.getState().reset();
  typingStore.getState().reset();
  currentUserStore.getState().setUserId(null);
  vi.useRealTimers();
});

describe("presence", () => {
  it("counts a teammate as online for 25 s and drops them at the next prune", () => {
    const { result } = renderHook(() => useIsOnline("u2"));
    act(() => applyPresence({ online: ["u2"] }));
    expect(result.current).toBe(true);
    act(() => vi.advanceTimersByTime(25_000));
    expect(presenceStore.getState().lastSeen).toHaveProperty("u2");
    act(() => vi.advanceTimersByTime(5_000));
    expect(presenceStore.getState().lastSeen).toEqual({});
    expect(result.current).toBe(false);
    // With nobody left the prune timer stops itself.
    act(() => vi.advanceTimersByTime(5_000));
    expect(vi.getTimerCount()).toBe(0);
  });

  it("applies online before offline, and ignores missing lists and absent users", () => {
    applyPresence({ online: ["u1", "u2"], offline: ["u2", "nobody"] });
    expect(Object.keys(presenceStore.getState().lastSeen)).toEqual(["u1"]);
    const before = presenceStore.getState().lastSeen;
    applyPresence({});
    presenceStore.getState().markOffline(["nobody"]);
    expect(presenceStore.getState().lastSeen).toBe(before);
  });

  it("is false without a user id", () => {
    expect(renderHook(() => useIsOnline(null)).result.current).toBe(false);
  });
});

describe("typing", () => {
  it.each([
    [[], "Typing"],
    [["Ada"], "Ada is typing"],
    [["Ada", "Alan"], "Ada and Alan are typing"],
    [["Ada", "Alan", "Grace"], "Ada and 2 others are typing"],
    [["Ada", "Alan", "Grace", "Linus"], "Ada and 3 others are typing"],
  ])("label of %j is %s", (names, label) => {
    expect(typingLabel(names)).toBe(label);
  });

  it("shows typists for 5 s, never the signed-in user, and clears on a stop", () => {
    currentUserStore.getState().setUserId("me");
    const { result } = renderHook(() => useTypists("cv1"));
    const empty = result.current;
    expect(empty).toEqual([]);
    act(() => {
      applyTyping({ conversation_id: "cv1", typist_id: "me" });
      applyTyping({ conversation_id: "cv1", typist_id: "u2" });
      applyTyping({ conversation_id: "cv1", typist_id: "u3" });
    });
    expect(result.current).toEqual(["u2", "u3"]);
    act(() => applyTyping({ conversation_id: "cv1", typist_id: "u3", stopped: true }));
    expect(result.current).toEqual(["u2"]);
    act(() => vi.advanceTimersByTime(6_000));
    expect(result.current).toBe(empty);
    expect(typingStore.getState().lastSeen).toEqual({});
    expect(vi.getTimerCount()).toBe(0);
  });

  it("names typists from the team members, else as a teammate", () => {
    expect(typistsForDisplay(["u1", "u2"], [{ userId: "u1", name: "Ada", profilePhotoUrl: "https://p/ada.png" }])).toEqual([
      { id: "u1", name: "Ada", photoUrl: "https://p/ada.png" },
      { id: "u2", name: "A teammate", photoUrl: null },
    ]);
  });

  it("sends beats at most every 3 s and one stop only after a beat", () => {
    const send = vi.fn(() => true);
    const sender = new TypingBeatSender("cv1", send);
    sender.stop();
    expect(send).not.toHaveBeenCalled();
    for (let second = 0; second <= 7; second++) {
      sender.beat();
      vi.advanceTimersByTime(1_000);
    }
    expect(send.mock.calls).toEqual([["cv1", false], ["cv1", false], ["cv1", false]]);
    sender.stop();
    sender.stop();
    expect(send).toHaveBeenLastCalledWith("cv1", true);
    expect(send).toHaveBeenCalledTimes(4);
    sender.beat();
    expect(send).toHaveBeenLastCalledWith("cv1", false);
  });
});

describe("webhook moves", () => {
  it("counts moves per webhook", () => {
    const { result } = renderHook(() => [useWebhookMoves("wh1"), useWebhookMoves("wh2")]);
    expect(result.current).toEqual([0, 0]);
    act(() => {
      noteMoved("wh1");
      noteMoved("wh1");
    });
    expect(result.current).toEqual([2, 0]);
  });
});

describe("prune timers", () => {
  it.each([
    ["the last teammate goes offline", () => (applyPresence({ online: ["u2"] }), applyPresence({ offline: ["u2"] }))],
    ["the last typist stops", () => (applyTyping({ conversation_id: "cv1", typist_id: "u2" }), applyTyping({ conversation_id: "cv1", typist_id: "u2", stopped: true }))],
    ["nobody was ever reported", () => {}],
  ])("none is pending once %s", (_case, run) => {
    run();
    expect(vi.getTimerCount()).toBe(0);
  });

  it("wake when the earliest report runs out, not every few seconds", () => {
    applyPresence({ online: ["u2"] });
    vi.advanceTimersByTime(10_000);
    // Seen again: the one timer, due at the first report's end, finds nothing to drop and waits for this one's.
    applyPresence({ online: ["u2"] });
    expect(vi.getTimerCount()).toBe(1);
    vi.advanceTimersByTime(15_001);
    expect(presenceStore.getState().lastSeen).toHaveProperty("u2");
    expect(vi.getTimerCount()).toBe(1);
    vi.advanceTimersByTime(10_000);
    expect(presenceStore.getState().lastSeen).toEqual({});
    expect(vi.getTimerCount()).toBe(0);
  });
});
