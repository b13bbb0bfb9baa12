export const SIGNALING_ADDRESS: string;
export function createTrunksArea(deps: { fixtures: any; push?: (message: any) => void; now?: () => Date }): {
  handlers: Record<string, (ctx: any) => [number, any]>;
  control: Record<string, (body: any) => [number, any]>;
  seeds: () => any[];
  reset: () => void;
};
