/** The stand-in's control API (loopback only), as the tests use it. */
export interface ControlApi {
  /** Sends a message to every authenticated socket on "/ws" (the shell's listener among them). */
  push(message: Record<string, unknown>): Promise<void>;
  /** Frames received on "/ws", oldest first. */
  socketFrames(): Promise<Array<{ connection: number; frame: Record<string, unknown> }>>;
  /** Closes every "/ws" socket with this code. */
  closeSockets(code: number, reason?: string): Promise<void>;
  /** Cuts every "/ws" socket without a closing handshake. */
  dropSockets(): Promise<void>;
  /** What the call node answers for a ring ("ended", …; null: "active" again). */
  ringStatus(ringId: string, status: string | null): Promise<void>;
  /** The ring-status queries the call node answered. */
  callNodeAcks(): Promise<Array<{ ring_id: string; authorized: boolean; status: string }>>;
  /** The history-sync cursors the pages acknowledged, oldest first. */
  syncAcks(): Promise<string[]>;
  /** The REST request log. */
  requests(): Promise<unknown[]>;
  /** The ring operations the call sockets received (ack_ring, acquire_ring, …). */
  ringOps(): Promise<Array<{ endpoint: string; type: string; ring_id: string }>>;
  /** Every call the call node ran: state, frames by type and the far-end peer's audio stats. */
  calls(): Promise<StandInCall[]>;
  /** Acts on a call as its backend would (end it, drop it, send an error). */
  callAct(body: Record<string, unknown>): Promise<void>;
}

export interface StandInCall {
  runner_id: string;
  ring_id: string | null;
  state: string;
  ice_connected: boolean;
  ended_by: string | null;
  /** The frames the pages sent, by type; a candidate's frame with its candidate (JSON text). */
  frames: Array<{ type: string; candidate?: string }>;
  audio: {
    framesReceived: number;
    nonSilentFrames: number;
    maxRms: number;
    iceState: string;
    closed: boolean;
    /** Runs of 3 or more silent frames after the first sound: when each began (ms since the epoch) and its frames (10 ms each). */
    silentRuns: Array<{ at: number; frames: number }>;
  } | null;
}

export function controlApi(serviceUrl: string): ControlApi {
  // Every call on a connection of its own: a kept-alive one that the
  // stand-in closes for idleness just as the next call goes out fails that
  // call ("other side closed"), and on a busy machine the client's own idle
  // timer, meant to give it up first, runs late.
  const call = async (method: string, path: string, body?: unknown) => {
    const response = await fetch(`${serviceUrl}/__control/${path}`, {
      method,
      headers: body === undefined ? { Connection: "close" } : { Connection: "close", "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    if (!response.ok) throw new Error(`control ${method} ${path}: ${response.status} ${await response.text()}`);
    const text = await response.text();
    return text ? JSON.parse(text) : undefined;
  };
  return {
    push: async (message) => void (await call("POST", "ws/push", { message })),
    socketFrames: async () => (await call("GET", "ws/frames")).frames,
    closeSockets: async (code, reason) => void (await call("POST", "ws/close", { code, reason })),
    dropSockets: async () => void (await call("POST", "ws/drop")),
    ringStatus: async (ringId, status) => void (await call("POST", "ring-status", { ring_id: ringId, status })),
    callNodeAcks: async () => (await call("GET", "call-node/acks")).acks,
    syncAcks: async () => (await call("GET", "ws/acks")).acks,
    requests: async () => (await call("GET", "requests")).requests,
    ringOps: async () => (await call("GET", "calls/ring-ops")).ops,
    calls: async () => (await call("GET", "calls")).calls,
    callAct: async (body) => void (await call("POST", "calls/act", body)),
  };
}
