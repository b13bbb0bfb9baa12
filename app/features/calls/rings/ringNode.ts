// Talking to a ring's call node directly: short-lived sockets to its "/ws"
// for acknowledging, declining and probing a ring, and an HTTP POST for the
// ring's status.
import { encodePathSegment } from "../../../lib/api";
import { logger } from "../../../lib/log";
import {
  RING_CONTROL_CLOSE_AFTER_MS,
  RING_CONTROL_SOCKET,
  RING_CONTROL_TRIES,
  RING_CONTROL_TRY_GAP_MS,
  RING_STATUS_ANSWER_WAIT_MS,
  RING_STATUS_SOCKET,
  RealtimeSocket,
  realtimeUrlFor,
  type ClientMessage,
  type RealtimeTimers,
  type WebSocketConstructor,
} from "../../../lib/realtime";
import { checkedNodeUrl, nodeAddressRefusal, NodeAddressRefused, UNREADABLE, type NodeAddressRefusal } from "./nodeAddress";

const log = logger.child({ module: "ringNode" });

export interface RingNodeEnv {
  timers: RealtimeTimers;
  WebSocketImpl?: WebSocketConstructor;
  fetch?: typeof fetch;
}

/** The node's socket URL: its scheme as ws/wss, host and non-default port, then "/ws". */
export function nodeSocketUrl(nodeUrl: string): string {
  return realtimeUrlFor(nodeUrl);
}

/** Why the token must not go to this node's socket, or null when it may. */
export function nodeSocketRefusal(nodeUrl: string): NodeAddressRefusal | null {
  let url: string;
  try {
    url = nodeSocketUrl(nodeUrl);
  } catch {
    return UNREADABLE;
  }
  return nodeAddressRefusal(url);
}

/** The node's socket URL once the token may go there (a `NodeAddressRefused` otherwise). */
export function checkedNodeSocketUrl(nodeUrl: string): string {
  const refusal = nodeSocketRefusal(nodeUrl);
  if (refusal) throw new NodeAddressRefused(refusal);
  return nodeSocketUrl(nodeUrl);
}

function wait(timers: RealtimeTimers, ms: number): Promise<void> {
  return new Promise((resolve) => timers.setTimeout(resolve, ms));
}

export async function sendToRingNode(env: RingNodeEnv, token: string, nodeUrl: string, message: ClientMessage): Promise<void> {
  // A refused address is not worth three tries.
  const url = checkedNodeSocketUrl(nodeUrl);
  let lastError: unknown = null;
  for (let attempt = 1; attempt <= RING_CONTROL_TRIES; attempt++) {
    if (attempt > 1) {
      log.warn({ attempt }, "ring-node send failed; retrying");
      await wait(env.timers, RING_CONTROL_TRY_GAP_MS);
    }
    const socket = new RealtimeSocket({
      ...RING_CONTROL_SOCKET,
      token,
      getWebSocketUrl: () => url,
      timers: env.timers,
      WebSocketImpl: env.WebSocketImpl,
    });
    try {
      await socket.connect();
      socket.send(message);
      env.timers.setTimeout(() => socket.close(), RING_CONTROL_CLOSE_AFTER_MS);
      return;
    } catch (error) {
      lastError = error;
      socket.close();
    }
  }
  throw lastError instanceof Error ? lastError : new Error("ring-node send failed");
}

/** Whether the node still rings the ring; any doubt counts as yes. */
export function probeRingLive(env: RingNodeEnv, token: string, nodeUrl: string, ringId: string): Promise<boolean> {
  let url: string;
  try {
    url = checkedNodeSocketUrl(nodeUrl);
  } catch (error) {
    return Promise.reject(error);
  }
  return new Promise((resolve) => {
    let settled = false;
    let timer: unknown = null;
    const settle = (live: boolean) => {
      if (settled) return;
      settled = true;
      if (timer !== null) env.timers.clearTimeout(timer);
      socket.close();
      resolve(live);
    };
    const socket = new RealtimeSocket({
      ...RING_STATUS_SOCKET,
      token,
      getWebSocketUrl: () => url,
      timers: env.timers,
      WebSocketImpl: env.WebSocketImpl,
      onMessage: (message) => {
        const { ring_id: id, live } = message as { ring_id?: unknown; live?: unknown };
        if (message.type === "ring_status" && id === ringId) settle(live !== false);
      },
      onError: (error) => {
        if (error.code !== "websocket_auth_failed") settle(true);
      },
      onClose: () => settle(true),
    });
    timer = env.timers.setTimeout(() => settle(true), RING_STATUS_ANSWER_WAIT_MS);
    socket
      .connect()
      .then(() => {
        if (!settled) socket.send({ type: "get_ring_status", ring_id: ringId });
      })
      .catch((error: unknown) => {
        if (settled) return;
        log.warn({ err: error }, "ring-status probe failed; ringing anyway");
        settle(true);
      });
  });
}

/** The node's word on a shown ring: "active", "ended" or nothing. */
export async function fetchRingStatus(
  env: RingNodeEnv,
  token: string,
  ring: { nodeUrl: string; ringId: string },
): Promise<"active" | "ended" | undefined> {
  const base = ring.nodeUrl.endsWith("/") ? ring.nodeUrl.slice(0, -1) : ring.nodeUrl;
  try {
    // The id is one path segment whatever it holds; "." or ".." is refused (no word).
    const url = `${base}/call-logs/${encodePathSegment(ring.ringId)}/ack`;
    const response = await (env.fetch ?? globalThis.fetch)(checkedNodeUrl(url), { method: "POST", headers: { authorization: `Bearer ${token}` } });
    if (!response.ok) return undefined;
    const body = (await response.json()) as { data?: { ring_status?: unknown } };
    const status = body?.data?.ring_status;
    return status === "active" || status === "ended" ? status : undefined;
  } catch {
    return undefined;
  }
}
