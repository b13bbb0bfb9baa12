import type { Server } from "node:http";

export interface PageSocketOptions {
  // The user id for a token the service accepts, else a falsy value.
  checkToken: (token: string) => string | null | undefined | false;
  path?: string;
  now?: () => number;
}

export interface PageSocketControl {
  frames(): Array<{ connection: number; frame: Record<string, unknown> }>;
  connectionCount(): number;
  push(message: { type: string } & Record<string, unknown>): void;
  rateLimit(retryAfterMs: number): void;
  setNoAuthenticateReply(on: boolean): void;
  setDropPongs(on: boolean): void;
  setClockSkew(ms: number): void;
  closeAll(code: number, reason?: string): void;
  dropAll(): void;
  forgetSessions(): void;
  close(): void;
}

export function attachPageSocket(server: Server, options: PageSocketOptions): PageSocketControl;
