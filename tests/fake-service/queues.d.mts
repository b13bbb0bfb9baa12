export function createQueuesArea(deps: { fixtures: any; push: (message: any) => void; now?: () => Date; url?: () => string }): {
  handlers: Record<string, (ctx: any) => [number, any]>;
  control: Record<string, (body: any) => [number, any]>;
  seeds(): any[];
  reset(): void;
};
