export function createCallWindowArea(deps: { fixtures: any; push: (message: any) => void; now?: () => Date }): {
  handlers: Record<string, (ctx: any) => [number, any]>;
  control: Record<string, (body: any) => [number, any]>;
  reset(): void;
};
