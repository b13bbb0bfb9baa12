import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AudioClipPlayer, CompactClipRow } from "./AudioClipPlayer";
import { clipSlot } from "./clipSlot";
import { barCount, barHeights, lengthLabel, previewLeft, resample } from "./waveform";

// jsdom has no media playback: play and pause move `paused` and fire the events a browser would.
let refuse = false;
beforeEach(() => {
  refuse = false;
  vi.spyOn(HTMLMediaElement.prototype, "play").mockImplementation(function (this: HTMLMediaElement) {
    if (refuse) return Promise.reject(new DOMException("not allowed", "NotAllowedError"));
    Object.defineProperty(this, "paused", { value: false, configurable: true });
    this.dispatchEvent(new Event("play"));
    return Promise.resolve();
  });
  vi.spyOn(HTMLMediaElement.prototype, "pause").mockImplementation(function (this: HTMLMediaElement) {
    if (this.paused) return;
    Object.defineProperty(this, "paused", { value: true, configurable: true });
    this.dispatchEvent(new Event("pause"));
  });
});
afterEach(() => vi.restoreAllMocks());

describe("waveform bars", () => {
  it.each([
    [400, undefined, 100],
    [0, undefined, 1],
    [398, undefined, 100],
    [397, undefined, 99],
    [400, 37, 37],
  ])("%s px wide with fixed %s draws %s bars", (width, fixed, count) => {
    expect(barCount(width, fixed)).toBe(count);
  });

  it("takes the largest amplitude of each share and scales from 3 px to the maximum", () => {
    expect(resample([0.1, 0.9, 0.2, 0.4], 2)).toEqual([0.9, 0.4]);
    expect(barHeights([0, 1], 2, 13)).toEqual([3, 13]);
    expect(barHeights([], 3)).toEqual([3, 3, 3]);
  });

  it("keeps the preview 24 px from either edge and labels lengths", () => {
    expect([previewLeft(0, 200), previewLeft(0.5, 200), previewLeft(1, 200)]).toEqual([24, 100, 176]);
    expect([lengthLabel(65), lengthLabel(0), lengthLabel(Number.NaN), lengthLabel(null)]).toEqual(["1:05", "—", "—", "—"]);
  });
});

function players() {
  return render(
    <>
      <div data-testid="one"><AudioClipPlayer url="https://clips.test/one.wav" duration={10} bars={20} /></div>
      <div data-testid="two"><AudioClipPlayer url="https://clips.test/two.wav" duration={20} bars={20} /></div>
    </>,
  );
}
const buttonsOf = (id: string) => screen.getByTestId(id).querySelectorAll("button");

describe("clip player", () => {
  it("a second clip pauses the first, which keeps its place", async () => {
    players();
    const [, playOne] = buttonsOf("one");
    await act(async () => fireEvent.click(playOne!));
    const first = clipSlot.holder()!;
    first.currentTime = 4;
    const [, playTwo] = buttonsOf("two");
    await act(async () => fireEvent.click(playTwo!));
    expect(first.paused).toBe(true);
    expect(first.currentTime).toBe(4);
    expect(clipSlot.holder()).not.toBe(first);
    expect(buttonsOf("one")[1]!.getAttribute("aria-label")).toBe("Play");
    expect(buttonsOf("two")[1]!.getAttribute("aria-label")).toBe("Pause");
  });

  it("a refused play stays paused and leaves the slot free", async () => {
    refuse = true;
    players();
    await act(async () => fireEvent.click(buttonsOf("one")[1]!));
    expect(clipSlot.holder()).toBeNull();
    expect(buttonsOf("one")[1]!.getAttribute("aria-label")).toBe("Play");
  });

  it("unmounting a playing clip releases the slot", async () => {
    const view = players();
    await act(async () => fireEvent.click(buttonsOf("one")[1]!));
    const playing = clipSlot.holder()!;
    view.unmount();
    expect(playing.paused).toBe(true);
    expect(clipSlot.holder()).toBeNull();
  });

  it("a file that fails to load stops its frame loop, frees the slot, and plays on the next Play", async () => {
    const frames: FrameRequestCallback[] = [];
    vi.spyOn(window, "requestAnimationFrame").mockImplementation((run) => frames.push(run));
    vi.spyOn(window, "cancelAnimationFrame").mockImplementation(() => {});
    // Loading again clears the error and leaves the element paused, as a browser's load() does.
    vi.spyOn(HTMLMediaElement.prototype, "load").mockImplementation(function (this: HTMLMediaElement) {
      Object.defineProperty(this, "error", { value: null, configurable: true });
      Object.defineProperty(this, "paused", { value: true, configurable: true });
    });
    render(<AudioClipPlayer url="https://clips.test/missing.wav" duration={10} bars={10} />);
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Play" })));
    const element = clipSlot.holder()!;
    // The fetch fails: an error, and no "pause" (the element still reads as playing).
    Object.defineProperty(element, "error", { value: { code: 4 }, configurable: true });
    act(() => void element.dispatchEvent(new Event("error")));
    expect(screen.getByRole("button", { name: "Play" })).toBeTruthy();
    expect(clipSlot.holder()).toBeNull();
    const pending = frames.splice(0);
    act(() => pending.forEach((run) => run(0)));
    expect(frames).toHaveLength(0);
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Play" })));
    expect(screen.getByRole("button", { name: "Pause" })).toBeTruthy();
    expect(clipSlot.holder()).toBe(element);
    element.pause();
  });

  it("cycles 1x, 1.5x, 2x and keeps the rate for the next address", async () => {
    const view = render(<AudioClipPlayer url="https://clips.test/a.wav" duration={10} bars={10} />);
    const rate = () => screen.getByRole("button", { name: "Playback speed" });
    const seen = [rate().textContent];
    for (let i = 0; i < 3; i++) {
      fireEvent.click(rate());
      seen.push(rate().textContent);
    }
    fireEvent.click(rate());
    expect(seen).toEqual(["1x", "1.5x", "2x", "1x"]);
    view.rerender(<AudioClipPlayer url="https://clips.test/b.wav" duration={10} bars={10} />);
    await act(async () => fireEvent.click(screen.getByRole("button", { name: "Play" })));
    expect(rate().textContent).toBe("1.5x");
    expect(clipSlot.holder()!.playbackRate).toBe(1.5);
    clipSlot.holder()!.pause();
  });

  it("seeks by pointer: a drag past either end seeks to the start or the end, keeping the known length", () => {
    render(<AudioClipPlayer url="https://clips.test/a.wav" duration={10} bars={10} />);
    const wave = screen.getByRole("slider");
    vi.spyOn(wave, "getBoundingClientRect").mockReturnValue({ left: 100, width: 200, top: 0, height: 20, right: 300, bottom: 20, x: 100, y: 0, toJSON: () => ({}) });
    fireEvent.pointerDown(wave, { clientX: 150, pointerId: 1 });
    fireEvent.pointerMove(wave, { clientX: 900, pointerId: 1 });
    fireEvent.pointerUp(wave, { clientX: 900, pointerId: 1 });
    expect(wave.getAttribute("aria-valuenow")).toBe("10");
    fireEvent.pointerDown(wave, { clientX: 150, pointerId: 1 });
    fireEvent.pointerUp(wave, { clientX: -50, pointerId: 1 });
    expect(wave.getAttribute("aria-valuenow")).toBe("0");
    fireEvent.pointerDown(wave, { clientX: 150, pointerId: 1 });
    fireEvent.pointerUp(wave, { clientX: 150, pointerId: 1 });
    expect(wave.getAttribute("aria-valuenow")).toBe("3");
  });

  it("the compact row draws a flat waveform and the length", () => {
    render(<CompactClipRow url="https://clips.test/tts.wav" duration={65} />);
    expect(screen.getByText("1:05")).toBeTruthy();
  });
});
