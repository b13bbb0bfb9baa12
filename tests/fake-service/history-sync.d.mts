export function initialChanges(fixtures: unknown, options?: { profilePatch?: Record<string, unknown> }): Array<{ entity: string; change_type: string; entity_id: string; payload: Record<string, unknown> }>;
export function createHistorySync(deps: unknown): unknown;
