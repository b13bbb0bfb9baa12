import type { Server } from "node:http";
import type { PageSocketControl } from "./page-socket.mjs";

export interface FakeServiceTimers {
  setTimeout(callback: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export interface LoggedRequest {
  id: number;
  method: string;
  path: string;
  template: string | null;
  operation: string | null;
  query: Record<string, string | string[]>;
  body: unknown;
  authorized: boolean;
  status: number | null;
  /** Order in which replies were written (1, 2, …); null while held or delayed. */
  answered: number | null;
}

export interface CallNodeAck {
  ring_id: string;
  authorized: boolean;
  status: number;
}

export interface FakeService {
  port: number;
  url: string;
  /** The call node's base URL (a ring's `external_url`). */
  callNodeUrl: string;
  server: Server;
  state: { requests: LoggedRequest[]; acks: CallNodeAck[] };
  socket: PageSocketControl;
  /** The call node's "/ws". */
  nodeSocket: PageSocketControl;
  calls: { calls(): Array<Record<string, any>>; ringOps(): Array<{ endpoint: string; type: string; ring_id: string }> };
  close(): Promise<void>;
}

export function startFakeService(options?: {
  port?: number;
  callNodePort?: number;
  fixtures?: unknown;
  routes?: unknown;
  timers?: FakeServiceTimers;
}): Promise<FakeService>;
