// What a voice note records with: the microphone, an audio graph with an
// analyser for the meter, and an Ogg Opus encoder. Tests swap in their own.
// The encoder worker is a page asset of the build, loaded only when a
// recording starts.
import encoderPath from "opus-recorder/dist/encoderWorker.min.js?url";

export interface VoiceCapture {
  /** Fills `into` with the latest time-domain samples. */
  readSamples(into: Float32Array): void;
  readonly sampleCount: number;
  /** Stops encoding and resolves with the whole file. */
  finish(): Promise<Uint8Array>;
  /** Lets go of the microphone, the audio graph and the encoder. */
  release(): void;
}

export interface VoiceDevice {
  /** Asks for the microphone and starts encoding; rejects when it is refused. */
  open(): Promise<VoiceCapture>;
}

const FFT_SIZE = 1024;
const VOIP_APPLICATION = 2048;

export const browserVoiceDevice: VoiceDevice = {
  async open() {
    const stream = await navigator.mediaDevices.getUserMedia({ audio: true, video: false });
    let context: AudioContext | null = null;
    let recorder: import("opus-recorder").default | null = null;
    const release = () => {
      for (const track of stream.getTracks()) track.stop();
      void context?.close().catch(() => undefined);
      context = null;
      void recorder?.close().catch(() => undefined);
      recorder = null;
    };
    try {
      const { default: Recorder } = await import("opus-recorder");
      context = new AudioContext();
      const source = context.createMediaStreamSource(stream);
      const analyser = context.createAnalyser();
      analyser.fftSize = FFT_SIZE;
      source.connect(analyser);
      const rec = new Recorder({ encoderPath, sourceNode: source, numberOfChannels: 1, encoderApplication: VOIP_APPLICATION, streamPages: false });
      recorder = rec;
      let data: Uint8Array = new Uint8Array(0);
      rec.ondataavailable = (chunk) => {
        data = chunk;
      };
      await rec.start();
      return {
        sampleCount: FFT_SIZE,
        readSamples: (into) => analyser.getFloatTimeDomainData(into as Float32Array<ArrayBuffer>),
        finish: () =>
          new Promise<Uint8Array>((resolve) => {
            rec.onstop = () => resolve(data);
            void rec.stop();
          }),
        release,
      };
    } catch (error) {
      release();
      throw error;
    }
  },
};
