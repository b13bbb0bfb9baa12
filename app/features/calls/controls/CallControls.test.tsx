import { act, cleanup, render, renderHook, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { runtimeConfigStore } from "../../../lib/flags/runtime-config-store";
import { currentUserStore } from "../../../lib/stores/current-user-store";
import type { CallController } from "../engine/callEngine";
import { INITIAL_SNAPSHOT } from "../engine/callStore";
import type { CallKind, CallSnapshot, CallState } from "../engine/types";
import { CallControls } from "./CallControls";
import { fakeWs } from "./testWs";
import { useHold } from "./useOptimisticCallControl";
import { useRoom } from "./useRoom";
import { useTransfer } from "./useTransfer";

beforeEach(() => {
  vi.useFakeTimers();
  runtimeConfigStore.getState().reset();
  currentUserStore.getState().setUserId("usr_demo");
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function controller(t: ReturnType<typeof fakeWs>): CallController {
  return { ws: t.ws, toggleMute: vi.fn(), endCall: vi.fn(), sendDtmf: vi.fn(), ownLine: () => "+15550100100" } as unknown as CallController;
}

const snapshot = (callState: CallState, callKind: CallKind): CallSnapshot => ({ ...INITIAL_SNAPSHOT, callState, callKind });

describe("the call's button row", () => {
  it.each<[CallState, CallKind, boolean, boolean, boolean]>([
    ["connected", "pstn", false, true, true],
    ["connected", "whatsapp", false, true, true],
    ["ringing", "pstn", false, false, true],
    ["connected", "internal", false, false, false],
    ["connected", "internal", true, false, true],
  ])("a %s %s call (teammate rooms %s): Hold enabled %s, Add someone shown %s", (state, kind, flag, holdEnabled, addShown) => {
    runtimeConfigStore.getState().setOverride("enable_teammate_rooms_web", flag);
    const t = fakeWs();
    render(<CallControls call={controller(t)} snapshot={snapshot(state, kind)} layout="full" />);
    expect((screen.getByRole("button", { name: "Hold" }) as HTMLButtonElement).disabled).toBe(!holdEnabled);
    expect(screen.queryByRole("button", { name: "Add someone" }) !== null).toBe(addShown);
    for (const name of ["Mute", "Show keypad", "More", "Hang up"]) screen.getByRole("button", { name });
  });

  it("shows Resume at once, back to Hold when the backend stays silent for 5000 ms", () => {
    const t = fakeWs();
    render(<CallControls call={controller(t)} snapshot={snapshot("connected", "pstn")} layout="full" />);
    act(() => screen.getByRole("button", { name: "Hold" }).click());
    expect(screen.getByRole("button", { name: "Resume" }).getAttribute("aria-pressed")).toBe("true");
    // Until the call confirms it, the button says it is waiting.
    expect(screen.getByRole("button", { name: "Resume" }).getAttribute("aria-busy")).toBe("true");
    expect(t.types()).toContain("start_hold");
    act(() => void vi.advanceTimersByTime(5_000));
    expect(screen.getByRole("button", { name: "Hold" }).getAttribute("aria-busy")).toBeNull();
  });

  it("a refused hold goes back to Hold at once", () => {
    const t = fakeWs();
    render(<CallControls call={controller(t)} snapshot={snapshot("connected", "pstn")} layout="full" />);
    act(() => screen.getByRole("button", { name: "Hold" }).click());
    act(() => t.deliver({ type: "start_hold", errors: [{ code: "409", detail: "The call can't be held now" }] }));
    const button = screen.getByRole("button", { name: "Hold" });
    expect(button.getAttribute("aria-pressed")).toBe("false");
    expect(button.getAttribute("aria-busy")).toBeNull();
  });

  it("sends keypad digits in order", () => {
    const t = fakeWs();
    const call = controller(t);
    render(<CallControls call={call} snapshot={snapshot("connected", "pstn")} layout="compact" />);
    act(() => screen.getByRole("button", { name: "Show keypad" }).click());
    for (const key of ["5", "#", "0"]) act(() => screen.getByRole("button", { name: key }).click());
    expect(vi.mocked(call.sendDtmf).mock.calls.map((c) => c[0])).toEqual(["5", "#", "0"]);
    expect(screen.getByLabelText("Digits sent").textContent).toBe("5#0");
  });

  it.each<[CallState, CallKind]>([
    ["connecting", "pstn"],
    ["ringing", "pstn"],
    ["connected", "internal"],
  ])("sends no digit on a %s %s call, which the user does not control", (state, kind) => {
    const t = fakeWs();
    const call = controller(t);
    render(<CallControls call={call} snapshot={snapshot(state, kind)} layout="compact" />);
    act(() => screen.getByRole("button", { name: "Show keypad" }).click());
    expect((screen.getByRole("button", { name: "5" }) as HTMLButtonElement).disabled).toBe(true);
    act(() => screen.getByRole("button", { name: "5" }).click());
    expect(call.sendDtmf).not.toHaveBeenCalled();
    expect(screen.getByLabelText("Digits sent").textContent).toBe("");
  });
});

describe("the hooks over a call's messages", () => {
  it("a hold restarts for a new runner and asks for its status again", () => {
    const t = fakeWs();
    const { rerender } = renderHook(({ runnerId }) => useHold({ ws: t.ws, runnerId, kind: "pstn" }), { initialProps: { runnerId: "run_1" } });
    t.ws.runnerId = "run_2";
    rerender({ runnerId: "run_2" });
    expect(t.sent.filter((m) => m.type === "get_hold_status").map((m) => (m as { runner_id: string }).runner_id)).toEqual(["run_1", "run_2"]);
    expect(t.listenerCount()).toBe(1);
  });

  it("a refused add is a toast and leaves no refusal behind; other refusals are kept", () => {
    const t = fakeWs();
    const shown: string[] = [];
    const showError = (text: string) => void shown.push(text);
    const { result } = renderHook(() => useRoom({ ws: t.ws, runnerId: "run_1", showError }));
    act(() => t.deliver({ type: "add_participants", errors: [{ code: "500" }] }));
    expect(shown).toEqual(["Couldn't start a group call"]);
    expect(result.current.lastRefusal).toBeNull();
    act(() => t.deliver({ type: "conference_roster", runner_id: "run_1", participants: [{ id: "p_me", user_id: "usr_demo", membership: "joined", host: true }], recording: false }));
    expect(result.current).toMatchObject({ isRoom: true, hostedByUs: true, mine: { id: "p_me" } });
    act(() => t.deliver({ type: "add_participants", errors: [{ code: "400", detail: "No such number" }] }));
    act(() => t.deliver({ type: "mute_participant", errors: [{ code: "403" }] }));
    expect(shown).toEqual(["Couldn't start a group call", "No such number"]);
    expect(result.current.lastRefusal).toEqual({ control: "mute_participant", errors: [{ code: "403" }] });
    act(() => t.deliver({ type: "call_ended" }));
    expect(result.current).toMatchObject({ isRoom: false, lastRefusal: null, isRecording: false });
  });

  it("a transfer is pending at once, fails with the backend's reason, and resets", () => {
    const t = fakeWs();
    const { result } = renderHook(() => useTransfer({ ws: t.ws, runnerId: "run_1" }));
    act(() => result.current.initiateTransfer("usr_sam"));
    expect(result.current.status).toBe("pending");
    expect(t.sent).toEqual([{ type: "initiate_transfer", runner_id: "run_1", user_id: "usr_sam" }]);
    act(() => t.deliver({ type: "transfer_failed", reason: "target_no_answer" }));
    expect(result.current).toMatchObject({ status: "failed", lastFailureReason: "target_no_answer" });
    act(() => result.current.resetTransferStatus());
    expect(result.current).toMatchObject({ status: "idle", lastFailureReason: null });
  });
});
