export function createThreadsArea(deps: { fixtures: any; push: (message: any) => void; at: (offsetMs: number) => string; now: () => Date; url?: () => string }): { seeds: () => any[]; reset: () => void; files: Record<string, (req: any, res: any) => void>; control: Record<string, (body: any) => [number, any]>; handlers: Record<string, (ctx: any) => [number, any]> };
export function recordingWav(seconds?: number, rate?: number): Buffer;
export function recordingPeaks(slices?: number): string;
export function serveBytes(req: any, res: any, type: string, body: Buffer): void;
