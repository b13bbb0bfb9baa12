// A Last agent step's exits: one "If not reached", or separate ones for no
// agent found and no answer. Turning them off drops the no-agent link, so
// the step sends both exits to "If not reached".
import type { StepData } from "../../model";
import type { BranchLinks } from "./menuOptions";

export function setSeparateExits(on: boolean, links: Pick<BranchLinks, "unlink">): Partial<StepData> {
  if (!on) links.unlink("no_agent");
  return { separateExits: on };
}
