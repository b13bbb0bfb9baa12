// Runs in the browser: the receptionist preview panel live for 60 s on the
// real voice pipeline (Chromium's fake microphone) with a stand-in call
// engine. The receptionist's voice arrives as 25 frames a second of 40 ms
// 16-bit PCM at 16 kHz and is played; the microphone's frames are counted as
// the panel sends them; 300 transcript lines stream in, each in three pieces.
// Prints the longest task, the gaps in the playback queue after the first
// frame, and the share of capture frames sent; beside them, the longest task
// in the 10 s before the panel mounts and where the long frames' time went.
import "../../app/app.css";
import { createRoot } from "react-dom/client";
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { PreviewPanel } from "../../app/features/receptionist/preview/PreviewPanel";
import { encodePcm, frameSamples, FRAME_MS } from "../../app/lib/sounds";
import { receive, sent } from "./calling";

const RATE = 16_000;
const SECONDS = 60;
const LINES = 300;
const PIECES = 3;
const IDLE_MS = 10_000;

const frame = () => new Promise<void>((r) => requestAnimationFrame(() => setTimeout(r, 0)));
const until = async (what: () => boolean, ms = 20_000) => {
  const end = performance.now() + ms;
  while (!what()) {
    if (performance.now() > end) throw new Error("timed out waiting for the panel");
    await frame();
  }
};
const button = (text: string) => [...document.querySelectorAll("button")].find((b) => b.textContent?.includes(text));

/** One second of a spoken-like tone, as the service would send it. */
function voiceFrames(): string[] {
  const n = frameSamples(RATE);
  return Array.from({ length: 1000 / FRAME_MS }, (_, f) => {
    const s = new Int16Array(n);
    for (let i = 0; i < n; i++) {
      const t = (f * n + i) / RATE;
      s[i] = Math.round(8000 * Math.sin(2 * Math.PI * 220 * t) * (0.6 + 0.4 * Math.sin(2 * Math.PI * 3 * t)));
    }
    return encodePcm(s);
  });
}

/** Every buffer the pipeline schedules: when it starts and how long it lasts. */
const scheduled: Array<{ at: number; duration: number; now: number }> = [];
let audioContext: BaseAudioContext | null = null;
const start = AudioBufferSourceNode.prototype.start;
AudioBufferSourceNode.prototype.start = function (this: AudioBufferSourceNode, when?: number, offset?: number, duration?: number) {
  audioContext = this.context;
  scheduled.push({ at: when ?? this.context.currentTime, duration: this.buffer?.duration ?? 0, now: this.context.currentTime });
  return start.call(this, when, offset, duration);
};

const WORDS = "thanks for calling the main line how can I help you today yes of course let me check that for you".split(" ");

async function run() {
  const tasks: number[] = [];
  new PerformanceObserver((list) => list.getEntries().forEach((e) => tasks.push(e.duration))).observe({ type: "longtask", buffered: false });
  // Where the long frames' time went: scripts by what invoked them, then style, layout and paint.
  const frames50: Array<{ duration: number; render: number; scripts: Array<{ invoker: string; duration: number }> }> = [];
  new PerformanceObserver((list) =>
    list.getEntries().forEach((e) => {
      const f = e as PerformanceEntry & { renderStart: number; scripts: Array<{ invoker: string; duration: number }> };
      if (e.duration > 50) frames50.push({ duration: e.duration, render: f.renderStart ? e.startTime + e.duration - f.renderStart : 0, scripts: f.scripts.map((x) => ({ invoker: x.invoker, duration: x.duration })) });
    }),
  ).observe({ type: "long-animation-frame", buffered: false });
  const syncMs = { audio: 0, transcript: 0 };
  const timed = (kind: keyof typeof syncMs, m: Parameters<typeof receive>[0]) => {
    const a = performance.now();
    receive(m);
    syncMs[kind] = Math.max(syncMs[kind], performance.now() - a);
  };
  // Before the panel mounts: the bundle's own start-up work (the local
  // database opening) and the machine's noise, to read the live figures by.
  await new Promise((r) => setTimeout(r, IDLE_MS));
  const idleLongest = Math.round(Math.max(0, ...tasks));
  const idleFrames = frames50.length;
  const idleScriptMs = Math.round(frames50.reduce((sum, f) => sum + f.scripts.reduce((a, x) => a + x.duration, 0), 0));
  const root = createRoot(document.getElementById("root")!);
  root.render(
    <QueryClientProvider client={new QueryClient()}>
      <PreviewPanel numberId="pn_bench" lineName="Main line" draft={() => ({ prompt: "Be brief." })} saved />
    </QueryClientProvider>,
  );
  await until(() => !!button("Uses your unsaved changes"));
  button("Uses your unsaved changes")!.click();
  await until(() => !!button("Answering directly"));
  button("Answering directly")!.click();
  await until(() => document.querySelector("[data-preview-phase='live']") !== null);
  receive({ type: "receptionist_preview_ready", sample_rate: RATE });
  await until(() => sent.frames > 0);
  await new Promise((r) => setTimeout(r, 500));

  const frames = voiceFrames();
  const from = tasks.length;
  const capturedBefore = sent.frames;
  const context = () => audioContext;
  let audioStart: number | null = null;
  const t0 = performance.now();
  const total = SECONDS * 1000;
  const playTotal = total / FRAME_MS;
  const transcriptTotal = LINES * PIECES;
  let played = 0;
  let pieces = 0;
  let lateMs = 0;
  await new Promise<void>((done) => {
    const tick = () => {
      const now = performance.now() - t0;
      while (played < playTotal && played * FRAME_MS <= now) {
        lateMs = Math.max(lateMs, now - played * FRAME_MS);
        timed("audio", { type: "receptionist_preview_audio", audio: frames[played % frames.length]! });
        if (played === 0) audioStart = context()?.currentTime ?? null;
        played++;
      }
      while (pieces < transcriptTotal && (pieces * total) / transcriptTotal <= now) {
        const line = Math.floor(pieces / PIECES);
        const part = pieces % PIECES;
        const words = Array.from({ length: 4 }, (_, i) => WORDS[(line * 7 + part * 4 + i) % WORDS.length]).join(" ");
        const whole = part === PIECES - 1;
        timed("transcript", {
          type: "receptionist_preview_transcript",
          turn: line + 1,
          speaker: line % 2 ? "caller" : "receptionist",
          text: whole ? `Line ${line + 1}: the whole of it, ${words}.` : ` ${words}`,
          at_seconds: (line * SECONDS) / LINES,
          complete: whole,
        });
        pieces++;
      }
      if (played >= playTotal && pieces >= transcriptTotal) return done();
      const next = Math.min(played < playTotal ? played * FRAME_MS : Infinity, pieces < transcriptTotal ? (pieces * total) / transcriptTotal : Infinity);
      setTimeout(tick, Math.max(0, next - (performance.now() - t0)));
    };
    tick();
  });
  const elapsedMs = performance.now() - t0;
  const captured = sent.frames - capturedBefore;
  const audioElapsed = audioStart === null ? null : (context()?.currentTime ?? 0) - audioStart;
  await until(() => document.querySelectorAll("[data-turn]").length === LINES);
  const shownLines = document.querySelectorAll("[data-turn]").length;

  // A gap: a frame scheduled to start after the one before it had finished.
  // It is an underrun when the queue had run dry by the time the frame came;
  // otherwise silence was put between frames while audio was still queued.
  const gaps = [];
  let dry = 0;
  for (let i = 1; i < scheduled.length; i++) {
    const prev = scheduled[i - 1]!;
    const end = prev.at + prev.duration;
    const gap = scheduled[i]!.at - end;
    if (gap > 1e-6) {
      gaps.push(Math.round(gap * 1000));
      if (end <= scheduled[i]!.now) dry++;
    }
  }
  const framesFrom = frames50.length;
  const liveFrames = frames50.slice(idleFrames, framesFrom);
  const byInvoker = new Map<string, number>();
  let renderMs = 0;
  for (const f of liveFrames) {
    renderMs += f.render;
    for (const x of f.scripts) byInvoker.set(x.invoker.replace(/[?#].*/, ""), (byInvoker.get(x.invoker.replace(/[?#].*/, "")) ?? 0) + x.duration);
  }
  const expectedCapture = Math.floor(elapsedMs / FRAME_MS);
  // The long-task timing reports only tasks over 50 ms: 0 is none over 50 ms.
  const longestTask = Math.round(Math.max(0, ...tasks.slice(from)));
  button("End call")?.click();
  await frame();

  (window as unknown as { benchResult: unknown }).benchResult = {
    seconds: SECONDS,
    sampleRate: RATE,
    playbackFramesFed: played,
    playbackFramesScheduled: scheduled.length,
    transcriptMessages: pieces,
    transcriptLinesShown: shownLines,
    captureFrameBytes: [...sent.frameBytes],
    elapsedMs: Math.round(elapsedMs),
    audioClockSeconds: audioElapsed === null ? null : Math.round(audioElapsed * 10) / 10,
    latestFeedMs: Math.round(lateMs),
    beforePanelLongestTaskMs: idleLongest,
    beforePanelFramesOver50ms: idleFrames,
    beforePanelFramesOver50msScriptMs: idleScriptMs,
    longestTaskMs: longestTask,
    longestTaskUnder50ms: longestTask < 50,
    tasksOver50ms: tasks.slice(from).filter((t) => t > 50).map(Math.round),
    longestSyncHandlingMs: { audio: Math.round(syncMs.audio), transcript: Math.round(syncMs.transcript) },
    framesOver50ms: liveFrames.length,
    framesOver50msScriptMsByInvoker: Object.fromEntries([...byInvoker].sort((a, b) => b[1] - a[1]).slice(0, 6).map(([k, v]) => [k, Math.round(v)])),
    framesOver50msRenderMs: Math.round(renderMs),
    playbackUnderrunsAfterFirstFrame: gaps.length,
    playbackGapsMs: gaps.slice(0, 20),
    playbackGapsQueueRanDry: dry,
    playbackGapsWithAudioQueued: gaps.length - dry,
    captureFramesSent: captured,
    captureFramesExpected: expectedCapture,
    captureSharePercent: Math.round((captured / expectedCapture) * 1000) / 10,
    captureShareAtLeast99: captured / expectedCapture >= 0.99,
  };
}

(window as unknown as { benchResult: Promise<unknown> }).benchResult = run().then(() => (window as unknown as { benchResult: unknown }).benchResult);
