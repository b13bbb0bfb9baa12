// One preview panel's session over the call engine: the start with its
// opening and draft, the audio pipeline opened on "ready" (each opening tied
// to the start that asked for it), frames queued until it opens, the
// transcript, and clean-up whenever the call stops.
import type { CallError } from "../../calls";
import { mergeTranscript, usableSampleRate, type TranscriptLine } from "../../../lib/sounds";

export type Opening = "direct" | "no_answer" | "out_of_hours";

export interface PipelineLike {
  play(audio: string): void;
  clear(): void;
  voice: MediaStream;
  close(): void;
  applyInputConstraints(constraints: MediaTrackConstraints): Promise<void>;
  setOutputDevice(id: string): Promise<void> | void;
  getLocalStream(): MediaStream | null;
}

export interface SessionDeps {
  subscribe(listener: (message: { type: string } & Record<string, unknown>) => void): () => void;
  sendFrame(audio: string): void;
  startPreview(args: { phoneNumberId: string; opening: Opening; draft: unknown; lineName: string }): Promise<void>;
  endCall(): void;
  openPipeline(sampleRate: number, onFrame: (audio: string) => void): Promise<PipelineLike>;
  registerActive(pipeline: PipelineLike): void;
  clearActive(pipeline: PipelineLike): void;
  /** A failure that opening the pipeline raised, as the call error to show. */
  micError(failure: unknown): CallError;
}

export interface SessionState {
  started: boolean;
  opening: Opening;
  transcript: TranscriptLine[];
  voice: MediaStream | null;
  /** The preview's own failure (the microphone, an unusable rate); the engine's error comes beside it. */
  error: CallError | null;
}

export const PREVIEW_UNPLAYABLE: CallError = { code: "receptionist_preview_error", title: "Preview unavailable", detail: "The preview sent audio in a form this page cannot play." };

export function createPreviewSession(deps: SessionDeps, onChange: (state: SessionState) => void) {
  let state: SessionState = { started: false, opening: "direct", transcript: [], voice: null, error: null };
  /** The start awaiting its pipeline; null when none (before a start, after clean-up). */
  let pending: number | null = null;
  let starts = 0;
  let opening: number | null = null;
  let pipeline: PipelineLike | null = null;
  let queue: string[] = [];

  const set = (patch: Partial<SessionState>) => {
    state = { ...state, ...patch };
    onChange(state);
  };

  function cleanUp(): void {
    pending = null;
    opening = null;
    queue = [];
    const p = pipeline;
    pipeline = null;
    if (p) {
      deps.clearActive(p);
      p.close();
    }
    if (state.voice) set({ voice: null });
  }

  function failAndEnd(error: CallError): void {
    cleanUp();
    set({ error });
    deps.endCall();
  }

  function onReady(sampleRate: unknown): void {
    if (pending === null || pipeline || opening === pending) return;
    const rate = usableSampleRate(sampleRate);
    // Refused before the microphone is opened.
    if (rate === null) return failAndEnd(PREVIEW_UNPLAYABLE);
    const mine = pending;
    opening = mine;
    deps.openPipeline(rate, (audio) => deps.sendFrame(audio)).then(
      (opened) => {
        // A newer start, an End or a Close came meanwhile, or one is open already: this one is stale.
        if (pending !== mine || pipeline) {
          opened.close();
          return;
        }
        opening = null;
        pipeline = opened;
        deps.registerActive(opened);
        const frames = queue;
        queue = [];
        for (const audio of frames) opened.play(audio);
        set({ voice: opened.voice });
      },
      (failure: unknown) => {
        if (pending !== mine) return;
        failAndEnd(deps.micError(failure));
      },
    );
  }

  const handle = (m: { type: string } & Record<string, unknown>) => {
    switch (m.type) {
      case "receptionist_preview_ready":
        onReady(m.sample_rate);
        break;
      case "receptionist_preview_audio":
        if (typeof m.audio !== "string") break;
        if (pipeline) pipeline.play(m.audio);
        else if (pending !== null) queue.push(m.audio);
        break;
      case "receptionist_preview_audio_clear":
        pipeline?.clear();
        queue = [];
        break;
      case "receptionist_preview_transcript":
        if (state.started) set({ transcript: mergeTranscript(state.transcript, m as never) });
        break;
      case "receptionist_preview_ended":
        cleanUp();
        break;
    }
  };
  let unsubscribe: (() => void) | null = null;

  return {
    get: () => state,
    /** Starts listening to the call socket; the result stops. */
    attach(): () => void {
      unsubscribe?.();
      const off = deps.subscribe(handle);
      unsubscribe = off;
      return () => {
        off();
        if (unsubscribe === off) unsubscribe = null;
      };
    },
    start(opening: Opening, args: { phoneNumberId: string; draft: unknown; lineName: string }): Promise<void> {
      cleanUp();
      pending = ++starts;
      set({ started: true, opening, transcript: [], error: null });
      return deps.startPreview({ ...args, opening });
    },
    end(): void {
      cleanUp();
      deps.endCall();
    },
    /** The engine's call is no longer active (ended, failed, or lost). */
    callStopped(): void {
      cleanUp();
    },
    reset(): void {
      cleanUp();
      set({ started: false, transcript: [], error: null });
    },
    dispose(): void {
      cleanUp();
      unsubscribe?.();
      unsubscribe = null;
    },
  };
}
