import { describe, expect, it } from "vitest";
import type { VoicemailConfig } from "../db";
import { chosenGreetingId, greetingFromRow, greetingLengthText, greetingSubtitle, recordingChoices, type Greeting } from "./greetings";
import { NO_SOUND, soundFields, ttsRequest, withSource, type StepAudio } from "./stepAudio";

const greeting = (over: Partial<Greeting> = {}): Greeting => ({ id: "vmc_1", name: "Main", greetingSoundId: null, maxRecordingSeconds: null, createdAt: "", ...over });

describe("greeting texts", () => {
  it.each([
    [null, "Default length"],
    [30, "30 sec"],
    [45, "45 sec"],
    [59, "59 sec"],
    [60, "1 min"],
    [90, "1 min 30 sec"],
    [125, "2 min 5 sec"],
    [300, "5 min"],
  ])("%s → %s", (seconds, text) => expect(greetingLengthText(seconds)).toBe(text));

  it("subtitle: length · greeting sound, or 'No greeting'", () => {
    const names = (id: string) => (id === "snd_1" ? "Main greeting" : null);
    expect(greetingSubtitle(greeting({ greetingSoundId: "snd_1", maxRecordingSeconds: 45 }), names)).toBe("45 sec · Main greeting");
    expect(greetingSubtitle(greeting(), names)).toBe("Default length · No greeting");
    expect(greetingSubtitle(greeting({ greetingSoundId: "snd_deleted" }), names)).toBe("Default length · No greeting");
  });

  it("a stored 45 s adds an extra '45 sec' choice; listed values add none", () => {
    expect(recordingChoices(45).map((c) => c.label)).toEqual(["Default", "30 seconds", "1 minute", "1 min 30 sec", "2 minutes", "3 minutes", "5 minutes", "45 sec"]);
    expect(recordingChoices(120)).toHaveLength(7);
    expect(recordingChoices(null)).toHaveLength(7);
  });

  it("the table's required 0 reads as the default length, not '0 sec'", () => {
    const row = (max: number) => ({ serverId: "vmc_1", name: "Main", greetingSoundId: "", maxRecordingSeconds: max, apiCreatedAt: "2026-01-01T00:00:00Z" }) as unknown as VoicemailConfig;
    expect(greetingFromRow(row(0))).toMatchObject({ maxRecordingSeconds: null, greetingSoundId: null });
    expect(greetingFromRow(row(45)).maxRecordingSeconds).toBe(45);
  });

  it("a greeting id the list no longer holds counts as none", () => {
    const list = [greeting({ id: "vmc_a" })];
    expect(chosenGreetingId("vmc_a", list)).toBe("vmc_a");
    expect(chosenGreetingId("vmc_deleted", list)).toBeNull();
    expect(chosenGreetingId(null, list)).toBeNull();
  });
});

describe("step audio", () => {
  const step: StepAudio = { playSource: "upload", message: "Hello", soundId: "snd_1", soundName: "intro.wav", soundUrl: "https://x/1", soundDuration: 3 };

  it.each([
    ["blank", "   ", null],
    ["empty", "", null],
  ])("a %s message cannot generate", (_, message, expected) => {
    expect(ttsRequest({ message }, "voice_1", true)).toBe(expected);
  });

  it("no voice cannot generate; a message is trimmed and speed sent only with the flag", () => {
    expect(ttsRequest({ message: "Hi" }, null, false)).toBeNull();
    expect(ttsRequest({ message: "  Hi there " }, "voice_1", false)).toEqual({ message: "Hi there", voice_id: "voice_1", saved: false });
    expect(ttsRequest({ message: "Hi", speed: "faster" }, "voice_1", true)).toEqual({ message: "Hi", voice_id: "voice_1", saved: false, speed: "faster" });
    expect(ttsRequest({ message: "Hi" }, "voice_1", true)).toMatchObject({ speed: "normal" });
  });

  it("switching the source keeps the sound", () => {
    const next = { ...step, ...withSource("tts") };
    expect(next).toMatchObject({ playSource: "tts", soundId: "snd_1", soundName: "intro.wav", soundUrl: "https://x/1", soundDuration: 3 });
  });

  it("a service sound becomes the four sound fields; none clears all four", () => {
    expect(soundFields({ id: "snd_2", name: "Hi", audio_url: "https://x/2", duration: null })).toEqual({ soundId: "snd_2", soundName: "Hi", soundUrl: "https://x/2", soundDuration: null });
    expect({ ...step, ...NO_SOUND }).toMatchObject({ soundId: null, soundName: null, soundUrl: null, soundDuration: null });
  });
});
