export function createSearchArea(deps: { fixtures: any; push: (message: any) => void; at: (offsetMs: number) => string; demoVerification?: unknown }): {
  handlers: Record<string, (ctx: any) => [number, any]>;
  control: Record<string, (body: any) => [number, any]>;
  seeds(): any[];
  reset(): void;
};
