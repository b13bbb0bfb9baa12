type Handler = (ctx: any) => [number, any];
export const STOP_MARKER: string;
export const DEFAULT_ANSWER: string;
export function createAskArea(deps: any): {
  handlers: { listAskThreads: Handler; getAskThread: Handler; applyAskChange: Handler; discardAskChange: Handler };
  control: Record<"POST ask/script" | "POST ask/release" | "POST ask/change" | "GET ask/threads", (body: any) => [number, any]>;
  frame: (frame: any, context: { session: any; send: (message: unknown) => void }) => boolean;
  reset: () => void;
};
