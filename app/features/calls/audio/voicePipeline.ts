// The receptionist preview's audio: the microphone captured at the preview's
// rate in 40 ms frames of 16-bit samples, and the receptionist's frames
// played back to back. Its device hooks let the audio device manager move it
// to another microphone or speaker like any call.
import { logger } from "../../../lib/log";
import { decodePcm, encodePcm, frameSamples } from "../../../lib/sounds";
import type { ActiveCallHooks } from "./audioDevices";

const log = logger.child({ module: "VoicePipeline" });

export const PLAYBACK_LEAD_S = 0.06;

/**
 * When the next frame starts: right after what is still queued, so a frame
 * that comes a little late joins on without a gap; only once the queue has
 * run dry does playback start again a lead ahead of now.
 */
export function nextFrameStart(scheduledEnd: number, now: number, lead = PLAYBACK_LEAD_S): number {
  return scheduledEnd > now ? scheduledEnd : now + lead;
}

/** Clamps each sample of the first channel to 16 bits and posts full frames. */
export const VOICE_CAPTURE_SOURCE = `
class VoiceCapture extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.size = Math.max(1, (options && options.processorOptions && options.processorOptions.frameSamples) || 640);
    this.frame = new Int16Array(this.size);
    this.filled = 0;
  }
  process(inputs) {
    const channel = inputs[0] && inputs[0][0];
    if (channel) {
      for (let i = 0; i < channel.length; i++) {
        const s = Math.max(-1, Math.min(1, channel[i] || 0));
        this.frame[this.filled++] = s < 0 ? Math.round(s * 32768) : Math.round(s * 32767);
        if (this.filled === this.size) {
          this.port.postMessage(this.frame.slice(0));
          this.filled = 0;
        }
      }
    }
    return true;
  }
}
registerProcessor("voice-capture", VoiceCapture);
`;

let moduleUrl: string | null = null;
const captureModuleUrl = () => (moduleUrl ??= URL.createObjectURL(new Blob([VOICE_CAPTURE_SOURCE], { type: "text/javascript" })));

export interface VoicePipeline extends ActiveCallHooks {
  /** One received frame (base64 PCM); a frame that cannot be read is dropped. */
  play(audio: string): void;
  clear(): void;
  /** The receptionist's voice as a stream (for the orb). */
  voice: MediaStream;
  close(): void;
}

export interface VoicePipelineOptions {
  sampleRate: number;
  openMic(constraints?: MediaTrackConstraints): Promise<MediaStream>;
  onFrame(audio: string): void;
  speakerId?: string | null;
}

type SinkContext = AudioContext & { setSinkId?: (id: string) => Promise<void> };

const isTouch = () =>
  typeof navigator !== "undefined" && (navigator.maxTouchPoints > 1 || (typeof matchMedia === "function" && matchMedia("(pointer: coarse)").matches));

const stopTracks = (stream: MediaStream | null) => stream?.getTracks().forEach((t) => t.stop());

/** Two peer connections in the page: the voice goes out one and plays from the other's element. */
async function playThroughLoopback(stream: MediaStream): Promise<() => void> {
  const a = new RTCPeerConnection();
  const b = new RTCPeerConnection();
  const audio = new Audio();
  audio.autoplay = true;
  try {
    a.onicecandidate = (e) => e.candidate && void b.addIceCandidate(e.candidate).catch(() => undefined);
    b.onicecandidate = (e) => e.candidate && void a.addIceCandidate(e.candidate).catch(() => undefined);
    b.ontrack = (e) => {
      audio.srcObject = e.streams[0] ?? new MediaStream([e.track]);
      void audio.play().catch(() => undefined);
    };
    stream.getTracks().forEach((t) => a.addTrack(t, stream));
    await a.setLocalDescription(await a.createOffer());
    await b.setRemoteDescription(a.localDescription!);
    await b.setLocalDescription(await b.createAnswer());
    await a.setRemoteDescription(b.localDescription!);
  } catch (error) {
    a.close();
    b.close();
    throw error;
  }
  return () => {
    audio.pause();
    audio.srcObject = null;
    a.close();
    b.close();
  };
}

export async function openVoicePipeline({ sampleRate, openMic, onFrame, speakerId }: VoicePipelineOptions): Promise<VoicePipeline> {
  const context: SinkContext = new AudioContext({ sampleRate });
  const session = (navigator as Navigator & { audioSession?: { type: string } }).audioSession;
  if (session) session.type = "play-and-record";
  let mic: MediaStream | null = null;
  let source: MediaStreamAudioSourceNode | null = null;
  let worklet: AudioWorkletNode | null = null;
  let loopback: (() => void) | null = null;
  try {
    mic = await openMic();
    await context.audioWorklet.addModule(captureModuleUrl());
    worklet = new AudioWorkletNode(context, "voice-capture", { processorOptions: { frameSamples: frameSamples(sampleRate) } });
    worklet.connect(context.destination);
    const output = context.createGain();
    const destination = context.createMediaStreamDestination();
    output.connect(destination);
    if (isTouch()) {
      try {
        loopback = await playThroughLoopback(destination.stream);
      } catch (error) {
        log.warn({ err: error }, "voice loopback unavailable, playing directly");
        output.connect(context.destination);
      }
    } else output.connect(context.destination);
    source = context.createMediaStreamSource(mic);
    source.connect(worklet);
    worklet.port.onmessage = (event: MessageEvent<Int16Array>) => onFrame(encodePcm(event.data));
    if (speakerId && context.setSinkId) await context.setSinkId(speakerId).catch(() => undefined);
    await context.resume();
    return pipeline(context, output, destination.stream);
  } catch (error) {
    loopback?.();
    if (worklet) worklet.port.onmessage = null;
    stopTracks(mic);
    void context.close().catch(() => undefined);
    throw error;
  }

  function pipeline(ctx: SinkContext, output: GainNode, voice: MediaStream): VoicePipeline {
    const queued = new Set<AudioBufferSourceNode>();
    let scheduledEnd = 0;
    let warned = false;
    let closed = false;
    return {
      voice,
      play(audio) {
        if (closed) return;
        const samples = decodePcm(audio);
        if (samples === null) {
          if (!warned) log.warn({ bytes: typeof audio === "string" ? audio.length : 0 }, "dropping a preview audio frame that is not 16-bit PCM");
          warned = true;
          return;
        }
        if (samples.length === 0) return;
        const buffer = ctx.createBuffer(1, samples.length, ctx.sampleRate);
        buffer.copyToChannel(samples as Float32Array<ArrayBuffer>, 0);
        const node = ctx.createBufferSource();
        node.buffer = buffer;
        node.connect(output);
        const at = nextFrameStart(scheduledEnd, ctx.currentTime);
        node.start(at);
        scheduledEnd = at + buffer.duration;
        queued.add(node);
        node.onended = () => queued.delete(node);
      },
      clear() {
        for (const node of queued) {
          try {
            node.stop();
          } catch {
            // not started yet or already ended
          }
          node.disconnect();
        }
        queued.clear();
        scheduledEnd = 0;
      },
      async applyInputConstraints(constraints) {
        const next = await openMic(constraints);
        if (closed || ctx.state === "closed") {
          stopTracks(next);
          return;
        }
        const old = mic;
        source?.disconnect();
        mic = next;
        source = ctx.createMediaStreamSource(next);
        source.connect(worklet!);
        stopTracks(old);
      },
      async setOutputDevice(id) {
        if (ctx.setSinkId) await ctx.setSinkId(id).catch(() => undefined);
      },
      getLocalStream: () => mic,
      close() {
        if (closed) return;
        closed = true;
        this.clear();
        loopback?.();
        if (worklet) {
          worklet.port.onmessage = null;
          worklet.disconnect();
        }
        source?.disconnect();
        output.disconnect();
        stopTracks(mic);
        void ctx.close().catch(() => undefined);
      },
    };
  }
}
