declare module "opus-recorder" {
  interface RecorderConfig {
    encoderPath?: string;
    sourceNode?: MediaStreamAudioSourceNode;
    numberOfChannels?: number;
    encoderApplication?: number;
    streamPages?: boolean;
    encoderSampleRate?: number;
  }
  export default class Recorder {
    constructor(config?: RecorderConfig);
    static isRecordingSupported(): boolean;
    start(): Promise<void>;
    stop(): Promise<void>;
    close(): Promise<void>;
    ondataavailable: (data: Uint8Array) => void;
    onstop: () => void;
  }
}
