export function createWhatsappArea(deps: { fixtures: any; push: (message: any) => void; at: (offsetMs: number) => string; now?: () => Date; [link: string]: unknown }): {
  seeds: () => any[];
  reset: () => void;
  control: Record<string, (body: any) => [number, any]>;
  handlers: Record<string, (ctx: any) => [number, any]>;
};
