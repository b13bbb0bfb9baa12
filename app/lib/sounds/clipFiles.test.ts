import { describe, expect, it } from "vitest";
import { checkClip, clipDataUrl, durationText, fileSizeText, MAX_CLIP_BYTES } from "./clipFiles";

const file = (name: string, type: string, size = 10) => ({ name, type, size });

describe("the type a clip goes out as", () => {
  it.each([
    ["a typed MP3", file("a.mp3", "audio/mpeg"), "audio/mpeg"],
    ["a typed WAV", file("a.wav", "audio/wav"), "audio/wav"],
    ["an M4A the browser names", file("a.m4a", "audio/x-m4a"), "audio/x-m4a"],
    ["empty type, .wav", file("Take.WAV", ""), "audio/wav"],
    ["empty type, .mp3", file("take.mp3", ""), "audio/mpeg"],
    ["empty type, .m4a goes as M4A, not MP3", file("take.m4a", ""), "audio/x-m4a"],
  ])("%s", (_, f, type) => {
    expect(checkClip(f, "library")).toEqual({ ok: true, type });
  });

  it.each([
    ["a picture", file("a.png", "image/png")],
    ["empty type, no audio extension", file("notes.txt", "")],
    ["a video", file("a.mp4", "video/mp4")],
  ])("refuses %s", (_, f) => {
    expect(checkClip(f, "library")).toEqual({ ok: false, error: "Use an MP3, WAV or M4A file." });
  });

  it("a step upload takes MP3 and WAV only, with the step's own text", () => {
    expect(checkClip(file("a.wav", "audio/x-wav"), "step")).toEqual({ ok: true, type: "audio/x-wav" });
    expect(checkClip(file("a.m4a", ""), "step")).toEqual({ ok: false, error: "Couldn't upload that clip. Use a WAV or MP3 under 20 MB." });
  });
});

describe("the 20 MB cap", () => {
  it.each([
    ["library", MAX_CLIP_BYTES, true],
    ["library", MAX_CLIP_BYTES + 1, false],
    ["step", MAX_CLIP_BYTES + 1, false],
  ] as const)("%s, %d bytes", (kinds, size, ok) => {
    expect(checkClip(file("a.mp3", "audio/mpeg", size), kinds).ok).toBe(ok);
  });

  it("refuses before a byte is read", () => {
    let read = false;
    const big = { name: "a.mp3", type: "audio/mpeg", size: MAX_CLIP_BYTES + 1, arrayBuffer: () => ((read = true), Promise.resolve(new ArrayBuffer(0))) };
    expect(checkClip(big).ok).toBe(false);
    expect(read).toBe(false);
  });
});

describe("texts", () => {
  it("data URL of the bytes under the given type", async () => {
    expect(await clipDataUrl(new Blob([new Uint8Array([1, 2, 3])]), "audio/x-m4a")).toBe("data:audio/x-m4a;base64,AQID");
  });

  it.each([
    [0, "0 B"],
    [1023, "1023 B"],
    [1024, "1 KB"],
    [1536, "2 KB"],
    [1024 * 1024, "1.0 MB"],
    [5.25 * 1024 * 1024, "5.3 MB"],
  ])("size %d → %s", (bytes, text) => expect(fileSizeText(bytes)).toBe(text));

  it.each([
    [null, "0:00"],
    [-3, "0:00"],
    [8.4, "0:08"],
    [59.6, "1:00"],
    [95, "1:35"],
    [600, "10:00"],
  ])("duration %s → %s", (s, text) => expect(durationText(s)).toBe(text));
});
