import { describe, expect, it, vi } from "vitest";

const info = vi.fn();
vi.mock("../../../lib/log", () => ({ logger: { child: () => ({ info, warn: vi.fn(), error: vi.fn(), debug: vi.fn() }) } }));

const { requestMic } = await import("./micCheck");

function failing(failure: unknown) {
  return () => Promise.reject(failure);
}

describe("the microphone check before a placement", () => {
  it("stops every track it opened and reports nothing", async () => {
    const stop = vi.fn();
    const stream = { getTracks: () => [{ stop }, { stop }] } as unknown as MediaStream;
    await expect(requestMic(() => Promise.resolve(stream))).resolves.toBeNull();
    expect(stop).toHaveBeenCalledTimes(2);
  });

  it.each([
    [{ name: "NotAllowedError" }, "mic_blocked", "Allow microphone access"],
    [{ name: "TrackStartError" }, "mic_busy", "Another app"],
    [{ name: "OverconstrainedError" }, "mic_unavailable", "chosen microphone"],
    [new TypeError("getUserMedia is not a function"), "mic_unavailable", "could not be started"],
    ["weird", "mic_unavailable", "could not be started"],
  ])("%j → %s", async (failure, code, detail) => {
    info.mockClear();
    const record = await requestMic(failing(failure));
    expect(record?.code).toBe(code);
    expect(record?.detail).toContain(detail);
    expect(info).toHaveBeenCalledWith(expect.objectContaining({ micCode: code }), "Microphone not available");
  });

  it("keeps the cause of an unclassified failure in the log", async () => {
    info.mockClear();
    const cause = new TypeError("getUserMedia is not a function");
    await requestMic(failing(cause));
    expect(info).toHaveBeenCalledWith({ micCode: "mic_unavailable", err: cause }, "Microphone not available");
  });
});
