import { act, cleanup, fireEvent, render, screen, within } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { runtimeConfigStore } from "../../../lib/flags/runtime-config-store";
import type { CallController } from "../engine/callEngine";
import { INITIAL_SNAPSHOT } from "../engine/callStore";
import type { CallSnapshot } from "../engine/types";
import { fakeWs } from "../controls/testWs";
import { CallView } from "./CallView";
import { useWindowCallControls } from "./useWindowCallControls";

beforeEach(() => {
  vi.useFakeTimers();
  runtimeConfigStore.getState().reset();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const connected: CallSnapshot = { ...INITIAL_SNAPSHOT, callState: "connected", callKind: "pstn" };

function Host({ call, startMinimized, snapshot = connected, onDigit = () => {} }: { call: CallController; startMinimized: boolean; snapshot?: CallSnapshot; onDigit?: (digit: string) => void }) {
  const [minimized, setMinimized] = useState(startMinimized);
  const onKeypad = (show: boolean) => setMinimized(!show);
  const controls = useWindowCallControls({ controller: call, snapshot, minimized, onKeypad });
  return (
    <div data-minimized={String(minimized)}>
      <CallView
        controller={call}
        snapshot={snapshot}
        controls={controls}
        status="Connected"
        subject="Ada Lovell"
        lineName="Main line"
        minimized={minimized}
        onKeypad={onKeypad}
        onDigit={onDigit}
        onHangUp={() => {}}
      />
    </div>
  );
}

function setup(startMinimized: boolean) {
  const t = fakeWs();
  const call = { ws: t.ws, toggleMute: vi.fn(), endCall: vi.fn(), sendDtmf: vi.fn(), ownLine: () => "+15550100100" } as unknown as CallController;
  render(<Host call={call} startMinimized={startMinimized} />);
  return { t, call, minimized: () => document.querySelector("[data-minimized]")!.getAttribute("data-minimized") };
}

async function pick(trigger: string, item: string) {
  await act(async () => {
    fireEvent.click(screen.getByRole("button", { name: trigger }));
    await vi.advanceTimersByTimeAsync(50);
  });
  await act(async () => {
    fireEvent.click(screen.getByRole("menuitem", { name: item }));
    await vi.advanceTimersByTimeAsync(50);
  });
}

describe("the call view's keypad", () => {
  it.each<[CallSnapshot["callState"], CallSnapshot["callKind"], boolean]>([
    ["connected", "pstn", true],
    ["connected", "whatsapp", true],
    ["connecting", "pstn", false],
    ["ringing", "pstn", false],
    ["connected", "internal", false],
  ])("on a %s %s call sends digits: %s", (callState, callKind, sends) => {
    const onDigit = vi.fn();
    const call = { ws: fakeWs().ws, toggleMute: vi.fn(), endCall: vi.fn(), sendDtmf: vi.fn(), ownLine: () => null } as unknown as CallController;
    render(<Host call={call} startMinimized={false} snapshot={{ ...INITIAL_SNAPSHOT, callState, callKind }} onDigit={onDigit} />);
    act(() => within(screen.getByRole("group", { name: "Keypad" })).getByRole("button", { name: "5" }).click());
    expect(onDigit.mock.calls).toEqual(sends ? [["5"]] : []);
  });
});

describe("the call view", () => {
  it("offers Call options in the expanded header, and a hold made there shows in the compact button row", async () => {
    const env = setup(false);
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Call options" }));
      await vi.advanceTimersByTimeAsync(50);
    });
    const items = screen.getAllByRole("menuitem").map((i) => i.textContent?.trim());
    expect(items).toEqual(["Mute", "Hold", "Add someone", "Transfer", "Start recording", "Audio settings"]);
    await act(async () => {
      fireEvent.click(screen.getByRole("menuitem", { name: "Hold" }));
      await vi.advanceTimersByTimeAsync(50);
    });
    expect(env.t.types()).toContain("start_hold");
    act(() => screen.getByRole("button", { name: "Hide keypad" }).click());
    expect(env.minimized()).toBe("true");
    expect(screen.queryByRole("button", { name: "Call options" })).toBeNull();
    screen.getByRole("button", { name: "Resume" });
  });

  it.each([
    ["compact", true, "More", "true"],
    ["expanded", false, "Call options", "false"],
  ])("a transfer opened from the %s view shows over the expanded window and closing it gives back the view it came from", async (_name, startMinimized, trigger, after) => {
    const env = setup(startMinimized);
    await pick(trigger, "Transfer");
    expect(env.minimized()).toBe("false");
    screen.getByRole("region", { name: "Transfer call" });
    act(() => screen.getByRole("button", { name: "Close" }).click());
    expect(screen.queryByRole("region", { name: "Transfer call" })).toBeNull();
    expect(env.minimized()).toBe(after);
  });
});
