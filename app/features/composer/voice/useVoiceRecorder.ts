// The voice-note recorder: idle, blocked (microphone refused), recording
// (elapsed seconds and the last 40 bar heights) or review (the take).
import { useCallback, useEffect, useRef, useState } from "react";
import { BAR_COUNT, LEVEL_INTERVAL_MS, MAX_RECORDING_SECONDS, barHeight, levelOfSamples, resampleBars, voiceSeconds } from "./levels";
import { browserVoiceDevice, type VoiceCapture, type VoiceDevice } from "./recorderDevice";

export interface VoiceTake {
  file: File;
  url: string;
  seconds: number;
  bars: number[];
}

export type VoiceState =
  | { kind: "idle" }
  | { kind: "blocked" }
  | { kind: "recording"; seconds: number; levels: number[] }
  | { kind: "review"; take: VoiceTake };

export const MIC_BLOCKED_TEXT = "Quillmere can't hear your microphone. Allow it in your browser's site settings, then press the mic again.";

export interface VoiceRecorderOptions {
  device?: VoiceDevice;
  now?: () => number;
  createUrl?: (file: Blob) => string;
  revokeUrl?: (url: string) => void;
}

interface Session {
  capture: VoiceCapture | null;
  startedAt: number;
  heights: number[];
  timer: ReturnType<typeof setInterval> | null;
  stopping: boolean;
  over: boolean;
}

export function useVoiceRecorder({
  device = browserVoiceDevice,
  now = () => Date.now(),
  createUrl = (file) => URL.createObjectURL(file),
  revokeUrl = (url) => URL.revokeObjectURL(url),
}: VoiceRecorderOptions = {}) {
  const [state, setState] = useState<VoiceState>({ kind: "idle" });
  const session = useRef<Session | null>(null);
  const reviewUrl = useRef<string | null>(null);
  const mounted = useRef(true);
  const deps = useRef({ device, now, createUrl, revokeUrl });
  deps.current = { device, now, createUrl, revokeUrl };

  const end = (s: Session) => {
    s.over = true;
    if (s.timer) clearInterval(s.timer);
    s.timer = null;
    s.capture?.release();
    s.capture = null;
    if (session.current === s) session.current = null;
  };

  const stop = useCallback(async () => {
    const s = session.current;
    if (!s || !s.capture || s.stopping) return;
    s.stopping = true;
    if (s.timer) clearInterval(s.timer);
    s.timer = null;
    const elapsed = deps.current.now() - s.startedAt;
    let data: Uint8Array;
    try {
      data = await s.capture.finish();
    } catch {
      data = new Uint8Array(0);
    }
    if (s.over) return;
    end(s);
    if (!mounted.current) return;
    const file = new File([data as Uint8Array<ArrayBuffer>], "voice-note.ogg", { type: "audio/ogg" });
    const url = deps.current.createUrl(file);
    reviewUrl.current = url;
    setState({ kind: "review", take: { file, url, seconds: voiceSeconds(elapsed), bars: resampleBars(s.heights, BAR_COUNT) } });
  }, []);

  const start = useCallback(async () => {
    if (session.current) return;
    const s: Session = { capture: null, startedAt: 0, heights: [], timer: null, stopping: false, over: false };
    session.current = s;
    let capture: VoiceCapture;
    try {
      capture = await deps.current.device.open();
    } catch {
      end(s);
      if (mounted.current) setState({ kind: "blocked" });
      return;
    }
    if (s.over || !mounted.current) {
      capture.release();
      return;
    }
    s.capture = capture;
    s.startedAt = deps.current.now();
    const samples = new Float32Array(capture.sampleCount);
    setState({ kind: "recording", seconds: 0, levels: [] });
    s.timer = setInterval(() => {
      if (!s.capture) return;
      s.capture.readSamples(samples);
      s.heights.push(barHeight(levelOfSamples(samples)));
      const seconds = (deps.current.now() - s.startedAt) / 1000;
      setState({ kind: "recording", seconds, levels: s.heights.slice(-BAR_COUNT) });
      if (seconds >= MAX_RECORDING_SECONDS) void stop();
    }, LEVEL_INTERVAL_MS);
  }, [stop]);

  const dropReview = () => {
    if (reviewUrl.current) deps.current.revokeUrl(reviewUrl.current);
    reviewUrl.current = null;
  };

  /** Throws the recording or the take away. */
  const discard = useCallback(() => {
    if (session.current) end(session.current);
    dropReview();
    setState({ kind: "idle" });
  }, []);

  /** Back to idle after the take was sent. */
  const sent = useCallback(() => {
    dropReview();
    setState({ kind: "idle" });
  }, []);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      if (session.current) end(session.current);
      dropReview();
    };
  }, []);

  return { state, start, stop, discard, sent };
}
