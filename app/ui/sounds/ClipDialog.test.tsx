import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ClipCapture } from "../../lib/sounds";
import * as toasts from "../foundations/toastStore";
import { ADD_SOUND_TEXTS, ClipDialog, type ClipToSave } from "./ClipDialog";

beforeEach(() => {
  vi.restoreAllMocks();
  URL.createObjectURL ??= () => "blob:take";
  URL.revokeObjectURL ??= () => undefined;
});
afterEach(() => vi.useRealTimers());

const capture = (): ClipCapture => ({ sampleRate: 8000, levelSize: 8, readLevels: (b) => b.fill(128), onBlock: () => undefined, release: () => undefined });

describe("clip dialog", () => {
  it("refuses a file over 20 MB or of another kind before reading it, and keeps the box empty", async () => {
    const error = vi.spyOn(toasts, "error");
    const read = vi.spyOn(FileReader.prototype, "readAsArrayBuffer");
    render(<ClipDialog open onOpenChange={() => undefined} texts={ADD_SOUND_TEXTS} onSave={async () => true} />);
    fireEvent.click(screen.getByRole("button", { name: "Upload" }));
    const big = new File(["x"], "long.mp3", { type: "audio/mpeg" });
    Object.defineProperty(big, "size", { value: 20 * 1024 * 1024 + 1 });
    fireEvent.change(screen.getByTestId("clip-file-input"), { target: { files: [big] } });
    expect(error).toHaveBeenCalledWith("That file is over 20 MB. Use a shorter clip.");
    fireEvent.change(screen.getByTestId("clip-file-input"), { target: { files: [new File(["x"], "notes.txt", { type: "" })] } });
    expect(error).toHaveBeenLastCalledWith("Use an MP3, WAV or M4A file.");
    expect(screen.getByText("Click to upload or drag & drop")).toBeInTheDocument();
    expect(read).not.toHaveBeenCalled();
  });

  it("saves a chosen file with the trimmed name and no seconds; the file's size shows", async () => {
    const onSave = vi.fn(async (_clip: ClipToSave) => true);
    const onOpenChange = vi.fn();
    render(<ClipDialog open onOpenChange={onOpenChange} texts={ADD_SOUND_TEXTS} onSave={onSave} />);
    fireEvent.click(screen.getByRole("button", { name: "Upload" }));
    const file = new File([new Uint8Array(2048)], "take.m4a", { type: "" });
    fireEvent.change(screen.getByTestId("clip-file-input"), { target: { files: [file] } });
    expect(screen.getByText("2 KB")).toBeInTheDocument();
    expect(screen.getByText(ADD_SOUND_TEXTS.uploadHint)).toBeInTheDocument();
    const save = screen.getByRole("button", { name: "Save sound" });
    expect(save).toBeDisabled();
    fireEvent.change(screen.getByRole("textbox", { name: "Sound name" }), { target: { value: "  Take  " } });
    fireEvent.click(save);
    await waitFor(() => expect(onOpenChange).toHaveBeenCalledWith(false), { timeout: 5000 });
    expect(onSave).toHaveBeenCalledWith({ file, name: "Take", seconds: null });
  });

  it("records on the page clock; the tabs are locked while recording; the take saves with its seconds", async () => {
    vi.useFakeTimers();
    const onSave = vi.fn(async (_clip: ClipToSave) => true);
    render(<ClipDialog open onOpenChange={() => undefined} texts={ADD_SOUND_TEXTS} onSave={onSave} openCapture={async () => capture()} />);
    fireEvent.click(screen.getByRole("button", { name: "Start recording" }));
    await vi.waitFor(() => expect(screen.getByRole("button", { name: "Stop recording" })).toBeInTheDocument());
    fireEvent.click(screen.getByRole("button", { name: "Upload" }));
    expect(screen.getByRole("button", { name: "Stop recording" })).toBeInTheDocument();
    await vi.advanceTimersByTimeAsync(3_000);
    expect(screen.getByText("0:03")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Stop recording" }));
    expect(screen.getByRole("button", { name: "Play recording" })).toBeInTheDocument();
    fireEvent.change(screen.getByRole("textbox", { name: "Sound name" }), { target: { value: "Desk" } });
    fireEvent.click(screen.getByRole("button", { name: "Save sound" }));
    await vi.waitFor(() => expect(onSave).toHaveBeenCalled());
    expect(onSave.mock.calls[0]![0]).toMatchObject({ name: "Desk", seconds: 3 });
  });
});
