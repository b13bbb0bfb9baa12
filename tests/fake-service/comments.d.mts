import type { AreaDeps } from "./areas.mjs";
type Answer = [number, any];
export function createCommentsArea(deps: Pick<AreaDeps, "fixtures" | "push" | "at" | "now">): {
  handlers: Record<string, (ctx: any) => Answer>;
  control: Record<string, (body: any) => Answer>;
  seeds: () => any[];
  reset: () => void;
};
