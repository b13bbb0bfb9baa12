// A clip recording of up to 30 seconds: a bar every 100 ms, a second every
// 1000 ms, a stop of its own at 30 s, and the take as a 16-bit WAV.
import { BAR_COUNT, barFromBytes, flatBars, stretchBars } from "./bars";
import type { ClipCapture, OpenCapture } from "./microphoneCapture";
import { encodeWav, joinBlocks, MAX_RECORDING_SECONDS } from "./wav";

export const BAR_INTERVAL_MS = 100;
export const SECOND_MS = 1000;

export interface RecorderState {
  recording: boolean;
  seconds: number;
  /** The 40 bars shown while recording. */
  waveform: number[];
}

export interface RecordedClip {
  file: File;
  seconds: number;
  bars: number[];
}

interface Session {
  capture: ClipCapture;
  blocks: Float32Array[];
  levels: number[];
  bytes: Uint8Array;
  barTimer: ReturnType<typeof setInterval>;
  secondTimer: ReturnType<typeof setInterval>;
}

export class ClipRecorder {
  private state: RecorderState = { recording: false, seconds: 0, waveform: flatBars() };
  private session: Session | null = null;
  private starting = false;
  private readonly listeners = new Set<() => void>();

  constructor(
    private readonly open: OpenCapture,
    /** Called with the take when the 30-second limit stops the recording. */
    private readonly onLimit: (clip: RecordedClip) => void = () => undefined,
  ) {}

  getState = (): RecorderState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  private set(next: Partial<RecorderState>) {
    this.state = { ...this.state, ...next };
    this.listeners.forEach((l) => l());
  }

  /** Opens the microphone and starts; a refusal leaves the recorder idle. */
  async start(): Promise<boolean> {
    if (this.session || this.starting) return false;
    this.starting = true;
    let capture: ClipCapture;
    try {
      capture = await this.open();
    } catch {
      this.starting = false;
      return false;
    }
    this.starting = false;
    const session: Session = {
      capture,
      blocks: [],
      levels: [],
      bytes: new Uint8Array(capture.levelSize),
      barTimer: setInterval(() => this.bar(), BAR_INTERVAL_MS),
      secondTimer: setInterval(() => this.tick(), SECOND_MS),
    };
    capture.onBlock((block) => session.blocks.push(block));
    this.session = session;
    this.set({ recording: true, seconds: 0, waveform: flatBars() });
    return true;
  }

  private bar() {
    const s = this.session;
    if (!s) return;
    s.capture.readLevels(s.bytes);
    const height = barFromBytes(s.bytes);
    s.levels.push(height);
    this.set({ waveform: [...this.state.waveform.slice(1 - BAR_COUNT), height] });
  }

  private tick() {
    if (!this.session) return;
    const seconds = Math.min(MAX_RECORDING_SECONDS, this.state.seconds + 1);
    this.set({ seconds });
    if (seconds >= MAX_RECORDING_SECONDS) {
      const clip = this.stop();
      if (clip) this.onLimit(clip);
    }
  }

  /** Ends the recording and answers the take; nothing when not recording. */
  stop(): RecordedClip | null {
    const s = this.session;
    if (!s) return null;
    const seconds = this.state.seconds;
    const bars = stretchBars(s.levels);
    const rate = s.capture.sampleRate;
    const samples = joinBlocks(s.blocks, MAX_RECORDING_SECONDS * rate);
    const wav = encodeWav(samples, rate);
    this.cleanup();
    this.set({ recording: false });
    return { file: new File([wav], "recording.wav", { type: "audio/wav" }), seconds, bars };
  }

  cancel(): void {
    this.cleanup();
    this.set({ recording: false });
  }

  reset(): void {
    this.set({ seconds: 0, waveform: flatBars() });
  }

  private cleanup() {
    const s = this.session;
    if (!s) return;
    this.session = null;
    clearInterval(s.barTimer);
    clearInterval(s.secondTimer);
    s.capture.release();
  }
}
