import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { fakeSockets } from "../../../lib/realtime/fakeWebSocket";
import { manualTimers } from "../../../lib/realtime/manualTimers";
import { createCallingClient } from "../engine/callEngine";
import type { CallPlatform } from "../engine/types";
import type { HomeCalling } from "../hooks/useCallingClient";
import { createAccept } from "../rings/accept";
import { captureConsole, fakePlatform, flush } from "../testing/fakes";
import { CallWindow } from "./CallWindow";
import { createCallWindowStore } from "./windowStore";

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
  const calling: HomeCalling = { client, accept: createAccept(client, () => {}), readout: () => null, subscribeReadout: () => () => {} };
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
  return { ...env, ...fakes, client, store, props, view, onRequestHandled };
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
});
