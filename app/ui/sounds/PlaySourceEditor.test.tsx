import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { useState } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { useEmptyDatabase } from "../../lib/db/testing";
import type { StepAudio } from "../../lib/sounds";
import * as toasts from "../foundations/toastStore";

const api = vi.hoisted(() => ({
  getAiReceptionist: vi.fn(),
  generateTtsSound: vi.fn(),
  updateTeamSound: vi.fn(),
  createTeamSound: vi.fn(),
  listTeamSounds: vi.fn(),
}));
vi.mock("../../lib/api", async (original) => ({ ...(await original<object>()), ...api }));

import { PlaySourceEditor } from "./PlaySourceEditor";

// Waits a loaded machine meets: the editor reads voices and sounds from the local database.
const BUSY_MS = 20_000;

useEmptyDatabase();

let latest: StepAudio = {};
function Harness({ initial }: { initial: StepAudio }) {
  const [step, setStep] = useState<StepAudio>(initial);
  latest = step;
  return (
    <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>
      <PlaySourceEditor step={step} onChange={(patch) => setStep((s) => ({ ...s, ...patch }))} numberId="pn_1" hasDelay />
    </QueryClientProvider>
  );
}

beforeEach(() => {
  vi.clearAllMocks();
  api.getAiReceptionist.mockResolvedValue({ success: true, data: { receptionist: null, voices: [{ id: "voice_ava", name: "Ava" }, { id: "voice_theo", name: "Theo" }] } });
  api.listTeamSounds.mockResolvedValue({ success: true, data: { voicemails: [], next_anchor: null } });
});

describe("step audio editor", () => {
  it("a blank message cannot generate; the first voice is used; the answer becomes the step's sound", async () => {
    api.generateTtsSound.mockResolvedValue({ success: true, data: { id: "snd_tts", name: "Hello", audio_url: "https://x/tts.wav", duration: 2, saved: false } });
    render(<Harness initial={{ playSource: "tts", message: "   " }} />);
    await waitFor(() => expect(screen.getByRole("button", { name: "Voice" })).toHaveTextContent("Ava"), { timeout: BUSY_MS });
    expect(screen.getByRole("button", { name: "Generate" })).toBeDisabled();
    fireEvent.change(screen.getByRole("textbox", { name: "Message" }), { target: { value: "  Hello  " } });
    fireEvent.click(screen.getByRole("button", { name: "Generate" }));
    await waitFor(() => expect(latest.soundId).toBe("snd_tts"), { timeout: BUSY_MS });
    expect(api.generateTtsSound).toHaveBeenCalledWith({ message: "Hello", voice_id: "voice_ava", saved: false });
    expect(latest).toMatchObject({ soundName: "Hello", soundUrl: "https://x/tts.wav", soundDuration: 2 });
    expect(screen.getByRole("button", { name: "Regenerate" })).toBeEnabled();
  });

  it("a failed generation keeps the step's sound and says so", async () => {
    api.generateTtsSound.mockRejectedValue(new Error("TTS unavailable"));
    const error = vi.spyOn(toasts, "error");
    render(<Harness initial={{ playSource: "tts", message: "Hi", soundId: "snd_old", soundName: "Old", soundUrl: "https://x/old.wav", soundDuration: 1 }} />);
    await waitFor(() => expect(screen.getByRole("button", { name: "Voice" })).toHaveTextContent("Ava"), { timeout: BUSY_MS });
    fireEvent.click(screen.getByRole("button", { name: "Regenerate" }));
    await waitFor(() => expect(error).toHaveBeenCalledWith("Couldn't generate the audio. Please try again."), { timeout: BUSY_MS });
    expect(latest.soundId).toBe("snd_old");
  });

  it("'Couldn't update the clip.' puts the Sound Store switch back off", async () => {
    api.updateTeamSound.mockRejectedValue(new TypeError("Failed to fetch"));
    const error = vi.spyOn(toasts, "error");
    render(<Harness initial={{ playSource: "upload", soundId: "snd_up", soundName: "intro.wav", soundUrl: "https://x/up.wav", soundDuration: 1 }} />);
    const toggle = screen.getByRole("switch", { name: "Save to Sound Store" });
    fireEvent.click(toggle);
    expect(toggle).toHaveAttribute("aria-checked", "true");
    await waitFor(() => expect(error).toHaveBeenCalledWith("Couldn't update the clip."), { timeout: BUSY_MS });
    expect(screen.getByRole("switch", { name: "Save to Sound Store" })).toHaveAttribute("aria-checked", "false");
    expect(latest.saveToStore).toBe(false);
    expect(api.updateTeamSound).toHaveBeenCalledWith("snd_up", { name: "intro.wav", saved: true });
  });

  it("a refused upload is not read or sent", async () => {
    const error = vi.spyOn(toasts, "error");
    render(<Harness initial={{ playSource: "upload" }} />);
    const big = new File(["x"], "long.mp3", { type: "audio/mpeg" });
    Object.defineProperty(big, "size", { value: 20 * 1024 * 1024 + 1 });
    fireEvent.change(screen.getByTestId("step-file-input"), { target: { files: [big] } });
    await waitFor(() => expect(error).toHaveBeenCalledWith("Couldn't upload that clip. Use a WAV or MP3 under 20 MB."));
    fireEvent.change(screen.getByTestId("step-file-input"), { target: { files: [new File(["x"], "a.m4a", { type: "audio/x-m4a" })] } });
    await waitFor(() => expect(error).toHaveBeenCalledTimes(2));
    expect(api.createTeamSound).not.toHaveBeenCalled();
  });
});
