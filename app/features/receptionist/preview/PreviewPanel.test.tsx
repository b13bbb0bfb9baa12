import { act, render, screen } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";

const call = { callState: "connected", awaitingMic: false, isActive: true, callDuration: "00:07", error: null as unknown };
const listeners = new Set<(m: any) => void>();
const calling = { client: { controller: { ws: { subscribe: (l: any) => (listeners.add(l), () => listeners.delete(l)), sendVolatile: vi.fn() }, startReceptionistPreview: vi.fn(async () => undefined), endCall: vi.fn(), clearError: vi.fn() } } };
vi.mock("../../calls", () => ({
  useHomeCalling: () => calling,
  useCall: () => call,
  audioDevices: () => ({ getPrefs: () => ({ speakerId: null }), registerActive: vi.fn(), clearActive: vi.fn() }),
  callTones: () => ({ preload: vi.fn() }),
  classifyMicError: () => null,
  micUnavailable: () => ({ code: "mic_unavailable", title: "Microphone unavailable", detail: "x" }),
  openPageMic: vi.fn(),
  openVoicePipeline: vi.fn(),
  AudioSettingsItems: () => null,
  useAudioDevices: () => ({ listed: false }),
  useBlocked: () => ({ kind: "explained", askForMic: null }),
  blockedText: (_k: unknown, e: { detail: string }) => e.detail,
  pageMic: {},
  pageMicHost: "browser",
}));
vi.mock("../../../lib/profile", () => ({ usePermissions: () => ({ canManageBilling: true, canManageNumbers: true }) }));

const { PreviewPanel } = await import("./PreviewPanel");

describe("preview panel", () => {
  beforeEach(() => {
    call.callState = "idle";
    call.isActive = false;
  });

  it("walks from the pill to a live call with its transcript", async () => {
    const view = () => <PreviewPanel numberId="pn_1" lineName="Main line" draft={() => ({})} saved />;
    const { rerender } = render(view());
    expect(screen.getByText("Uses your unsaved changes")).toBeTruthy();
    act(() => screen.getByRole("button", { name: /Preview/ }).click());
    await act(async () => screen.getByRole("button", { name: "Answering directly" }).click());
    call.callState = "connected";
    call.isActive = true;
    rerender(view());
    act(() => listeners.forEach((l) => l({ type: "receptionist_preview_transcript", turn: 1, speaker: "receptionist", text: "Hi", at_seconds: 3, complete: true })));
    expect(screen.getByRole("region", { name: "Preview" }).getAttribute("data-preview-phase")).toBe("live");
    expect(screen.getByText("Receptionist")).toBeTruthy();
    expect(screen.getByText("00:03")).toBeTruthy();
  });
});
