export function mintToken(args: { userId: string; sessionId: string }): string;
export function tokenClaims(token: unknown): Record<string, unknown> | null;
