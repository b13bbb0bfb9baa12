export function createComplianceArea(deps: { fixtures: any; push: (message: any) => void; at: (offsetMs: number) => string; now?: () => Date; conversations?: any; [hook: string]: any }): {
  handlers: Record<string, (ctx: any) => [number, any]>;
  control: Record<string, (body: any) => [number, any]>;
  seeds(): any[];
  reset(): void;
};
