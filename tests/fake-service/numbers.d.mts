import type { Area } from "./areas.mjs";
export function createNumbersArea(deps: { fixtures: any; now?: () => Date }): Required<Pick<Area, "handlers" | "seeds" | "reset">>;
