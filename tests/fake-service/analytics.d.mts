export function createAnalyticsArea(deps: { fixtures: any; now?: () => Date; startedAt?: number }): { seeds(): any[] };
