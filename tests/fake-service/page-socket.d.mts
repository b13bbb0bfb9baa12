import type { Server } from "node:http";

export interface PageSocketOptions {
  // The user id for a token the service accepts, else a falsy value.
  checkToken: (token: string) => string | null | undefined | false;
  path?: string;
  now?: () => number;
  // Fills the first history sync (phone number, team users, contacts, ring tones, the profile).
  fixtures?: unknown;
  // Sees every frame after authentication first; true when it took the frame.
  onFrame?: (frame: Record<string, unknown>, context: { session: unknown; send: (message: Record<string, unknown>) => void }) => boolean;
}

export interface PageSocketControl {
  frames(): Array<{ connection: number; frame: Record<string, unknown> }>;
  connectionCount(): number;
  connections(): Array<{ number: number; origin: string | null; userAgent: string | null; authenticated: boolean }>;
  push(message: { type: string } & Record<string, unknown>, audience?: { userId?: string | null }): void;
  rateLimit(retryAfterMs: number): void;
  setNoAuthenticateReply(on: boolean): void;
  setDropPongs(on: boolean): void;
  setClockSkew(ms: number): void;
  closeAll(code: number, reason?: string): void;
  dropAll(): void;
  forgetSessions(): void;
  dropSession(session: unknown, options?: { resume?: boolean; refuse?: boolean }): void;
  scriptSync(runs: Array<Array<Record<string, unknown>>>): void;
  setReconcile(next: { drifted?: Array<{ entity: string; scope_token: string }>; changes?: unknown[] }): void;
  acks(): unknown[];
  close(): void;
}

export function attachPageSocket(server: Server, options: PageSocketOptions): PageSocketControl;
