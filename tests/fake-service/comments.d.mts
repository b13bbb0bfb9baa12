import type { Area, AreaDeps } from "./areas.mjs";
export function createCommentsArea(deps: Pick<AreaDeps, "fixtures" | "push" | "at" | "now">): Area & { handlers: Record<string, (ctx: any) => [number, any]>; control: Record<string, (body: any) => [number, any]> };
