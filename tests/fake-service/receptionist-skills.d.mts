export function publicHttpsUrl(raw: unknown): boolean;
export function toolProblem(body: unknown): string | null;
export function createReceptionistSkillsArea(deps: any): any;
