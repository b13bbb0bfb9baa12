export function createCallPanelArea(deps: { fixtures: any; push: (message: any) => void; at: (offsetMs: number) => string; now?: () => Date; url?: () => string }): {
  seeds: () => any[];
  reset: () => void;
  files: Record<string, (req: any, res: any) => void>;
  control: Record<string, (body: any) => [number, any]>;
};
