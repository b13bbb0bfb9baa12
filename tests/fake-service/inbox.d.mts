type Answer = [number, any];
export function createInboxArea(deps: any): {
  handlers: Record<string, (ctx: any) => Answer>;
  control: Record<string, (body: any) => Answer>;
  inboundKinds: Record<string, (body: any) => any>;
  seeds: () => any[];
  reset: () => void;
};
