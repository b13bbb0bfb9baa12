// Holds a leg's microphone: takes it, notices when its track ends mid-call
// and takes it again (three times per leg), and swaps streams so that a
// muted microphone stays muted.
import type { Logger } from "../../../lib/log";
import { classifyMicError, MIC_LOST } from "../engine/micErrors";
import type { CallError } from "../engine/types";

export const MIC_RETAKES_PER_LEG = 3;

export interface MicKeeperHooks {
  open(): Promise<MediaStream>;
  /** The sender the microphone is on, if any. */
  audioSender(): RTCRtpSender | null;
  isOpen(): boolean;
  onLost(error: CallError): void;
  onSwapped(stream: MediaStream): void;
}

export class MicKeeper {
  private current: MediaStream | null = null;
  private retakes = 0;
  private readonly watched = new Map<MediaStreamTrack, () => void>();

  constructor(
    private readonly hooks: MicKeeperHooks,
    private readonly log: Logger,
  ) {}

  get stream(): MediaStream | null {
    return this.current;
  }

  async take(): Promise<MediaStream> {
    const stream = await this.hooks.open();
    if (!this.hooks.isOpen()) {
      stopTracks(stream);
      throw new Error("Call leg closed while acquiring the microphone");
    }
    this.current = stream;
    this.watch(stream);
    return stream;
  }

  /** Puts a new stream on the sender without renegotiating; false when it did not go on. */
  async swap(stream: MediaStream): Promise<boolean> {
    const sender = this.hooks.audioSender();
    const track = stream.getAudioTracks()[0];
    if (!sender || !track) {
      stopTracks(stream);
      return false;
    }
    const previous = sender.track;
    if (previous) track.enabled = previous.enabled;
    try {
      await sender.replaceTrack(track);
    } catch (error) {
      stopTracks(stream);
      throw error;
    }
    // The leg may have closed while the track was being replaced: nothing
    // would ever stop this stream again.
    if (!this.hooks.isOpen()) {
      stopTracks(stream);
      return false;
    }
    const old = this.current;
    if (old) {
      this.unwatch(old);
      stopTracks(old);
    }
    this.current = stream;
    this.watch(stream);
    this.hooks.onSwapped(stream);
    return true;
  }

  release(): void {
    this.retakes = 0;
    const stream = this.current;
    this.current = null;
    if (!stream) return;
    this.unwatch(stream);
    stopTracks(stream);
  }

  private watch(stream: MediaStream): void {
    for (const track of stream.getAudioTracks()) {
      const onEnded = () => void this.onTrackEnded(track);
      this.watched.set(track, onEnded);
      track.addEventListener("ended", onEnded);
    }
  }

  private unwatch(stream: MediaStream): void {
    for (const track of stream.getTracks()) {
      const onEnded = this.watched.get(track);
      if (!onEnded) continue;
      track.removeEventListener("ended", onEnded);
      this.watched.delete(track);
    }
  }

  private async onTrackEnded(track: MediaStreamTrack): Promise<void> {
    if (!this.hooks.isOpen() || !this.current?.getAudioTracks().includes(track)) return;
    this.log.warn({ attempt: this.retakes + 1 }, "local audio track ended");
    if (this.retakes >= MIC_RETAKES_PER_LEG) {
      this.hooks.onLost({ ...MIC_LOST });
      return;
    }
    this.retakes += 1;
    try {
      const stream = await this.hooks.open();
      if (!this.hooks.isOpen()) {
        stopTracks(stream);
        return;
      }
      if (await this.swap(stream)) this.log.info("took the microphone again");
    } catch (error) {
      this.log.error({ err: error }, "could not take the microphone again");
      this.hooks.onLost(classifyMicError(error) ?? { ...MIC_LOST });
    }
  }
}

export function stopTracks(stream: MediaStream): void {
  for (const track of stream.getTracks()) track.stop();
}
