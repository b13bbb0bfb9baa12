export function publishProblem(body: unknown, greetingKnown?: (id: string) => boolean): string | null;
export function createCallFlowArea(deps: { fixtures: any; push: (message: any) => void; at: (offsetMs: number) => string; now?: () => Date; url?: () => string; greetingKnown?: (id: string) => boolean }): {
  handlers: Record<string, (ctx: any) => [number, any]>;
  control: Record<string, (body: any) => [number, any]>;
  reset: () => void;
};
