import { describe, expect, it, vi } from "vitest";
import { createVoiceWrites, sampleType, type VoiceCalls } from "./customVoices";

function calls(over: Partial<VoiceCalls> = {}) {
  const log: string[] = [];
  const c: VoiceCalls = {
    create: vi.fn(async () => ({ success: true, data: { id: "cv_new" } })),
    rename: vi.fn(async () => ({ success: true, data: {} })),
    remove: vi.fn(async () => ({ success: true, data: {} })),
    sample: vi.fn(async () => ({ success: true, data: { sample_audio: "AAAA", sample_filename: "a.mp3" } })),
    changed: () => void log.push("refetch"),
    toast: { success: (m) => void log.push(`ok:${m}`), error: (m) => void log.push(`error:${m}`) },
    ...over,
  };
  return { c, log };
}

describe("custom voices", () => {
  it.each([
    ["a.mp3", "audio/mpeg"],
    ["b.M4A", "audio/mp4"],
    ["c.wav", "audio/wav"],
    ["d.ogg", "audio/wav"],
    ["noext", "audio/wav"],
  ])("a sample named %s plays as %s", (name, type) => expect(sampleType(name)).toBe(type));

  it("creates with the name, the bytes and the file name; success refetches and returns the id", async () => {
    const { c, log } = calls();
    const w = createVoiceWrites(c);
    expect(await w.create("Front", "UklG", "front.wav")).toBe("cv_new");
    expect(c.create).toHaveBeenCalledWith({ name: "Front", sample_audio: "UklG", sample_filename: "front.wav" });
    expect(log).toEqual(["ok:Custom voice saved", "refetch"]);
  });

  it.each([
    ["blank", "  ", false],
    ["unchanged", " Front ", false],
    ["new", " Desk ", true],
  ])("rename with a %s name", async (_, name, sent) => {
    const { c } = calls();
    expect(await createVoiceWrites(c).rename("cv_1", "Front", name)).toBe(true);
    expect((c.rename as any).mock.calls).toEqual(sent ? [["cv_1", { name: "Desk" }]] : []);
  });

  it("refuses a second run of the same write while it runs, and reports a failure with the fallback text", async () => {
    let release!: () => void;
    const { c, log } = calls({ remove: vi.fn(() => new Promise((r) => (release = () => r({ success: true, data: {} })))) });
    const w = createVoiceWrites(c);
    const first = w.remove("cv_1");
    expect(await w.remove("cv_1")).toBe(false);
    release();
    expect(await first).toBe(true);
    expect(log).toEqual(["error:Delete already in progress", "ok:Custom voice deleted", "refetch"]);
    const { c: c2, log: log2 } = calls({ create: async () => ({ success: false }) });
    expect(await createVoiceWrites(c2).create("x", "AA", "x.wav")).toBeNull();
    expect(log2).toEqual(["error:Failed to save custom voice"]);
  });

  it("fetches a sample once, plays it as a data URL, and a failed fetch plays nothing", async () => {
    const { c } = calls();
    const w = createVoiceWrites(c);
    expect(await w.sampleUrl("cv_1")).toBe("data:audio/mpeg;base64,AAAA");
    await w.sampleUrl("cv_1");
    expect(c.sample).toHaveBeenCalledTimes(1);
    const bad = createVoiceWrites(calls({ sample: async () => Promise.reject(new Error("404")) }).c);
    expect(await bad.sampleUrl("cv_1")).toBeNull();
  });
});
