export function createDeveloperArea(deps: { fixtures: any; push?: (message: any) => void; now?: () => Date; at?: (offsetMs: number) => string; url?: () => string }): {
  handlers: Record<string, (ctx: any) => [number, any]>;
  control: Record<string, (body: any) => [number, any]>;
  routes: any[];
  seeds: () => any[];
  reset: () => void;
};
