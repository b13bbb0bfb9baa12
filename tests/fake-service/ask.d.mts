export const STOP_MARKER: string;
export const DEFAULT_ANSWER: string;
export function createAskArea(deps: any): {
  handlers: Record<string, (ctx: any) => any>;
  control: Record<string, (body: any) => any>;
  frame: (frame: any, context: { session: any; send: (message: unknown) => void }) => boolean;
  reset: () => void;
};
