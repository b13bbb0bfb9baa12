export function signInToken(args: { fixtures: any; req: any; body: any; userId: string }): string;
export function profilePatchProblem(body: unknown): string | null;
export function createTeamArea(deps: any): any;
