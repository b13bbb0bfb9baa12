export function nextMonthStart(now: Date): string;
export function createBillingArea(deps: { fixtures: any; push: (message: any) => void; at: (offsetMs: number) => string; now?: () => Date; url?: () => string }): {
  handlers: Record<string, (ctx: any) => [number, any]>;
  control: Record<string, (body: any) => [number, any]>;
  files: Record<string, (req: any, res: any) => void>;
  seeds(): any[];
  reset(): void;
};
