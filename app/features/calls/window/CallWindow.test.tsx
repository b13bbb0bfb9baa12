import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { syncTeamUsersFromSync } from "../../../lib/db";
import { useEmptyDatabase } from "../../../lib/db/testing";
import { fakeSockets } from "../../../lib/realtime/fakeWebSocket";
import { manualTimers } from "../../../lib/realtime/manualTimers";
import { createCallingClient } from "../engine/callEngine";
import type { CallPlatform } from "../engine/types";
import { createHomeCalling } from "../hooks/useCallingClient";
import type { InboundRing } from "../engine/types";
import { captureConsole, fakePlatform, flush } from "../testing/fakes";
import { CallWindow } from "./CallWindow";
import { createCallWindowStore } from "./windowStore";

useEmptyDatabase();

afterEach(cleanup);

const MIC_BLOCKED = { code: "mic_blocked", title: "Microphone blocked", detail: "Allow microphone access, then try the call again." };

function setup(overrides: Partial<CallPlatform> = {}) {
  captureConsole();
  const fakes = fakeSockets();
  const env = fakePlatform(overrides);
  const client = createCallingClient({
    platform: env.platform,
    getToken: () => "tok",
    timers: manualTimers(),
    WebSocketImpl: fakes.WebSocketImpl,
    serverNow: () => null,
    defaultSocketUrl: () => "ws://svc.test/ws",
    fetch: vi.fn(async () => new Response("{}", { status: 500 })) as unknown as typeof fetch,
  });
  const calling = createHomeCalling(client);
  const store = createCallWindowStore();
  const onRequestHandled = vi.fn();
  const props = {
    calling,
    store,
    lines: [{ id: "pn_demo", name: "Main line", emoji: "📞", e164: "+12025550100" }],
    permissions: { canManageBilling: true, canManageNumbers: true },
    mic: env.platform.mic,
    accept: vi.fn(),
    onRequestHandled,
  };
  const view = render(<CallWindow {...props} />);
  return { ...env, ...fakes, client, calling, store, props, view, onRequestHandled };
}

/** A microphone check that waits until the test settles it. */
function pendingMic() {
  let settle: (error: null) => void = () => undefined;
  const request = vi.fn(() => new Promise<null>((resolve) => (settle = resolve)));
  return { mic: { permission: vi.fn(async () => "granted" as const), request }, settle: () => settle(null) };
}

const RING: InboundRing = {
  ringId: "ring-1",
  callerName: "Ada Caller",
  callerNumber: "+15550001111",
  nodeUrl: "http://127.0.0.1:9",
  issuedAt: null,
  queue: null,
  context: null,
  legSetup: "after_answer",
};

async function dialNumber(number: string) {
  fireEvent.change(screen.getByRole("textbox", { name: "Phone number" }), { target: { value: number } });
  fireEvent.click(screen.getByRole("button", { name: "Call" }));
  await act(() => flush());
}

/** The call socket of the placement, authenticated and acquired by a runner. */
async function acquire(env: ReturnType<typeof setup>, runnerId = "run-1") {
  const socket = env.sockets.at(-1)!;
  act(() => {
    socket.open();
    socket.authenticate();
  });
  await act(() => flush());
  act(() => socket.receive({ type: "call_progress", runner_id: runnerId, ice_servers: [] }));
  await act(() => flush());
  return socket;
}

const windowState = () => document.querySelector("[data-call-window]")!.getAttribute("data-call-window");

describe("the call window", () => {
  it("a blocked placement stays on screen through Escape and a press outside, until Dismiss", async () => {
    const env = setup({ mic: { permission: vi.fn(async () => "denied" as const), request: vi.fn(async () => MIC_BLOCKED) } });
    act(() => env.store.getState().openWindow());
    fireEvent.change(screen.getByRole("textbox", { name: "Phone number" }), { target: { value: "2025550123" } });
    fireEvent.click(screen.getByRole("button", { name: "Call" }));
    await act(() => flush());
    await screen.findByText("Your browser is blocking the microphone. Allow it for this site in the address bar, then try again.");
    expect(env.sockets).toHaveLength(0);

    fireEvent.keyDown(window, { key: "Escape" });
    fireEvent.pointerDown(document.querySelector("[data-call-backdrop]")!);
    expect(windowState()).toBe("open");
    fireEvent.click(screen.getByRole("button", { name: "Dismiss" }));
    expect(windowState()).toBe("closed");
    expect(env.client.store.get()).toMatchObject({ error: null, callState: "idle" });
  });

  it("a number another screen hands over is dialled once the window is open, and the request marked handled", async () => {
    const env = setup();
    act(() => env.store.getState().openWindow());
    env.view.rerender(<CallWindow {...env.props} request={{ e164: "+12025550123" }} />);
    await act(() => flush());
    expect(env.onRequestHandled).toHaveBeenCalledTimes(1);
    expect(env.client.store.conn.to?.e164Number).toBe("+12025550123");
    expect(env.client.store.conn.from?.e164Number).toBe("+12025550100");
    expect(env.platform.mic.request).toHaveBeenCalledTimes(1);
  });

  it("a float token floats the open window minimized in the call phase", () => {
    const env = setup();
    act(() => env.store.getState().openWindow());
    env.view.rerender(<CallWindow {...env.props} floatToken={1} />);
    expect(env.store.getState()).toMatchObject({ phase: "inCall", minimized: true, frame: { floating: true } });
    expect(document.querySelector("[data-call-backdrop]")).toBeNull();
  });

  it("Escape on the dial phase closes the window", () => {
    const env = setup();
    act(() => env.store.getState().openWindow());
    fireEvent.keyDown(window, { key: "Escape" });
    expect(windowState()).toBe("closed");
    expect(env.store.getState().open).toBe(false);
  });

  describe("closing the dial phase while the microphone check is pending ends the attempt", () => {
    it.each([
      ["Escape", () => fireEvent.keyDown(window, { key: "Escape" })],
      ["a press outside", () => fireEvent.pointerDown(document.querySelector("[data-call-backdrop]")!)],
      ["Close", () => fireEvent.click(screen.getByRole("button", { name: "Close" }))],
      ["the shortcut's toggle", () => act(() => env!.store.getState().toggle())],
    ])("%s", async (_way, closeIt) => {
      const mic = pendingMic();
      env = setup({ mic: mic.mic });
      act(() => env!.store.getState().openWindow());
      await dialNumber("2025550123");
      expect(env.client.store.get().awaitingMic).toBe(true);
      closeIt();
      expect(windowState()).toBe("closed");
      mic.settle();
      await act(() => flush());
      // No call socket was opened: nothing was placed behind the closed window.
      expect(env.sockets).toHaveLength(0);
      expect(env.client.store.get()).toMatchObject({ awaitingMic: false, callState: "ended" });
    });
    let env: ReturnType<typeof setup> | undefined;
  });

  it("a window opened again during a live call shows that call", async () => {
    const env = setup();
    act(() => env.store.getState().openWindow());
    await dialNumber("2025550123");
    await acquire(env);
    screen.getByRole("region", { name: "Call" });
    act(() => env.store.getState().close());
    expect(env.client.store.get().callState).toBe("connecting");
    act(() => env.store.getState().openWindow());
    expect(env.store.getState().phase).toBe("inCall");
    screen.getByRole("button", { name: "Hang up" });
  });

  it("shows the call it holds: a dialled number, not the caller of a ring answered earlier", async () => {
    const env = setup();
    act(() => env.calling.showReadout({ number: "+15550001111", name: "Ada Caller" }));
    act(() => env.store.getState().openWindow());
    await dialNumber("2025550123");
    await acquire(env);
    expect(document.querySelector("[data-call-subject]")!.textContent).toBe("(202) 555-0123");
  });

  it("a ring arriving during the ending screen takes the window, with Accept", async () => {
    const env = setup();
    act(() => env.store.getState().openWindow());
    await dialNumber("2025550123");
    const socket = await acquire(env);
    act(() => socket.receive({ type: "call_ended" }));
    expect(document.querySelector("[data-call-status]")!.textContent).toBe("Call Ended");
    act(() => env.client.store.update({ inboundRings: [RING] }));
    screen.getByRole("button", { name: "Accept" });
    expect(env.store.getState()).toMatchObject({ open: true, phase: "dialpad", openedByRing: true });
  });

  it("a ring wins over a blocked call, and declining it gives the blocked call back until Dismiss", async () => {
    const env = setup({ mic: { permission: vi.fn(async () => "denied" as const), request: vi.fn(async () => MIC_BLOCKED) } });
    act(() => env.store.getState().openWindow());
    await dialNumber("2025550123");
    await screen.findByRole("button", { name: "Dismiss" });
    act(() => env.client.store.update({ inboundRings: [RING] }));
    screen.getByRole("button", { name: "Accept" });
    expect(screen.queryByRole("button", { name: "Dismiss" })).toBeNull();
    act(() => screen.getByRole("button", { name: "Decline" }).click());
    expect(windowState()).toBe("open");
    fireEvent.click(await screen.findByRole("button", { name: "Dismiss" }));
    expect(windowState()).toBe("closed");
  });

  it("a group call shows the room view with its controls, and Hang up there closes the window", async () => {
    const env = setup();
    act(() => env.store.getState().openWindow());
    await dialNumber("2025550123");
    const socket = await acquire(env, "run-room");
    act(() =>
      socket.receive({
        type: "conference_roster",
        runner_id: "run-room",
        participants: [
          { id: "p_far", e164: "+12025550123", membership: "joined" },
          { id: "p_sam", user_id: "usr_sam", membership: "pending" },
        ],
      }),
    );
    expect(document.querySelector("[data-call-window]")!.getAttribute("data-shape")).toBe("room");
    screen.getByText("1 person");
    const row = within(screen.getByRole("toolbar", { name: "Room controls" }));
    for (const name of ["Mute", "Audio settings", "Leave"]) row.getByRole("button", { name });
    // The keypad of a one-to-one call is not the room's.
    expect(screen.queryByRole("group", { name: "Keypad" })).toBeNull();
    fireEvent.click(row.getByRole("button", { name: "Leave" }));
    expect(windowState()).toBe("closed");
    expect(env.client.store.get().callState).toBe("ended");
  });

  /** A connected call in the compact window, its transfer panel opened from More; the call's socket. */
  async function transferFromCompactCall(env: ReturnType<typeof setup>) {
    const pause = () => act(() => new Promise((r) => setTimeout(r, 60)));
    act(() => env.store.getState().openWindow());
    await dialNumber("2025550123");
    const socket = await acquire(env, "run-a");
    act(() => socket.receive({ type: "call_state_changed", state: "connected" }));
    act(() => env.store.getState().setMinimized(true));
    fireEvent.click(screen.getByRole("button", { name: "More" }));
    await pause();
    fireEvent.click(screen.getByRole("menuitem", { name: "Transfer" }));
    await pause();
    return socket;
  }

  it("a teammate picked in the transfer panel stays picked when the window changes between compact and expanded", async () => {
    await act(() => syncTeamUsersFromSync([{ id: "tu_sam", team_id: "team_demo", user_id: "usr_sam", name: "Sam Teammate" }]));
    const env = setup();
    const socket = await transferFromCompactCall(env);
    const [first] = await screen.findAllByRole("radio");
    fireEvent.click(first!);
    for (const minimized of [true, false]) {
      act(() => env.store.getState().setMinimized(minimized));
      const panel = within(screen.getByRole("region", { name: "Transfer call" }));
      expect(panel.getAllByRole("radio")[0]!.getAttribute("aria-checked")).toBe("true");
      expect((panel.getByRole("button", { name: "Transfer" }) as HTMLButtonElement).disabled).toBe(false);
    }
  });

  it("a transfer panel left open when a call ends is gone from the next call", async () => {
    const env = setup();
    let socket = await transferFromCompactCall(env);
    screen.getByRole("region", { name: "Transfer call" });
    act(() => socket.receive({ type: "call_ended" }));
    act(() => env.store.getState().close());

    act(() => env.store.getState().openWindow());
    await dialNumber("2025550124");
    socket = await acquire(env, "run-b");
    screen.getByRole("region", { name: "Call" });
    expect(screen.queryByRole("region", { name: "Transfer call" })).toBeNull();
  });

  describe("the notes panel keeps the call's controls", () => {
    /** A connected call with its notes open from the compact window's More. */
    async function notesOpen() {
      const env = setup();
      act(() => env.store.getState().openWindow());
      await dialNumber("2025550123");
      const socket = await acquire(env, "run-n");
      act(() => socket.receive({ type: "call_state_changed", state: "connected" }));
      act(() => env.store.getState().setMinimized(true));
      act(() => env.store.getState().setNotesOpen(true));
      const notes = within(screen.getByRole("region", { name: "Call notes" }));
      return { env, socket, notes, row: within(notes.getByRole("toolbar", { name: "Call controls" })) };
    }

    it("Mute and Hang up work without leaving the notes", async () => {
      const { env, notes, row } = await notesOpen();
      notes.getByRole("textbox", { name: "Call note" });
      fireEvent.click(row.getByRole("button", { name: "Mute" }));
      expect(env.client.store.get().isMuted).toBe(true);
      row.getByRole("button", { name: "Unmute" });
      expect(env.store.getState().notesOpen).toBe(true);
      fireEvent.click(row.getByRole("button", { name: "Hang up" }));
      expect(env.client.store.get().callState).toBe("ended");
    });

    it("Show keypad closes the notes and expands the view", async () => {
      const { env, row } = await notesOpen();
      fireEvent.click(row.getByRole("button", { name: "Show keypad" }));
      expect(env.store.getState()).toMatchObject({ notesOpen: false, minimized: false });
      screen.getByRole("button", { name: "Hide keypad" });
    });

    it("Transfer closes the notes and opens the transfer panel", async () => {
      const { env, row } = await notesOpen();
      fireEvent.click(row.getByRole("button", { name: "Transfer" }));
      expect(env.store.getState().notesOpen).toBe(false);
      screen.getByRole("region", { name: "Transfer call" });
    });
  });
});
