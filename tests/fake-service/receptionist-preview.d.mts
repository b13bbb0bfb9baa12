export const PREVIEW_SCRIPT_KEYS: string[];
export const INTERRUPT_PAUSE_MS: number;
export function toneFrame(rate: number, hz: number, index: number, amplitude?: number): string;
export function framePeak(audio: unknown): number | null;
export function createPreviewRunner(ops: { send: (call: any, message: any) => void; later: (call: any, fn: () => void, ms: number) => void; finish: (call: any, by: string) => void }): {
  begin(call: any, startFrame: any): void;
  frame(call: any, message: any): void;
  endCall(call: any): void;
  interrupt(call: any): void;
  describe(): any[];
  reset(): void;
};
