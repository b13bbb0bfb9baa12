// The default microphone wired for a clip recording: the source feeds an
// analyser (the level bars) and the "pcm-capture" worklet (the samples),
// which is connected to the context's output so the graph keeps running.

export interface ClipCapture {
  sampleRate: number;
  /** Fills the analyser's time-domain bytes. */
  readLevels(into: Uint8Array): void;
  /** Size of the analyser's time-domain buffer. */
  levelSize: number;
  onBlock(listener: (block: Float32Array) => void): void;
  release(): void;
}

export type OpenCapture = () => Promise<ClipCapture>;

/** The worklet posts a copy of every input block of the first channel. */
export const PCM_CAPTURE_SOURCE = `
class PCMProcessor extends AudioWorkletProcessor {
  process(inputs) {
    const channel = inputs[0] && inputs[0][0];
    if (channel && channel.length > 0) this.port.postMessage(channel.slice(0));
    return true;
  }
}
registerProcessor("pcm-capture", PCMProcessor);
`;

let moduleUrl: string | null = null;
function captureModuleUrl(): string {
  moduleUrl ??= URL.createObjectURL(new Blob([PCM_CAPTURE_SOURCE], { type: "text/javascript" }));
  return moduleUrl;
}

export const openMicrophoneCapture: OpenCapture = async () => {
  const stream = await navigator.mediaDevices.getUserMedia({ audio: true });
  let context: AudioContext | null = null;
  try {
    context = new AudioContext();
    await context.audioWorklet.addModule(captureModuleUrl());
    const source = context.createMediaStreamSource(stream);
    const analyser = context.createAnalyser();
    analyser.fftSize = 1024;
    const worklet = new AudioWorkletNode(context, "pcm-capture");
    source.connect(analyser);
    source.connect(worklet);
    worklet.connect(context.destination);
    const ctx = context;
    return {
      sampleRate: ctx.sampleRate,
      levelSize: analyser.fftSize,
      readLevels: (into) => analyser.getByteTimeDomainData(into as Uint8Array<ArrayBuffer>),
      onBlock: (listener) => {
        worklet.port.onmessage = (event: MessageEvent<Float32Array>) => listener(event.data);
      },
      release: () => {
        worklet.port.onmessage = null;
        worklet.disconnect();
        source.disconnect();
        void ctx.close().catch(() => undefined);
        stream.getTracks().forEach((t) => t.stop());
      },
    };
  } catch (error) {
    if (context) void context.close().catch(() => undefined);
    stream.getTracks().forEach((t) => t.stop());
    throw error;
  }
};
