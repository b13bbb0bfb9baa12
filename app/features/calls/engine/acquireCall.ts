// Finds the backend that takes a call: the given endpoint first, then the
// backends a "calling_unavailable" names, each once, all within one deadline.
import { logger } from "../../../lib/log";
import { toRealtimeUrl, type ClientMessage, type RealtimeTimers } from "../../../lib/realtime";
import { nodeAddressRefusal, UNREADABLE } from "../rings/nodeAddress";
import type { CallSocket, CallSocketHandlers } from "./callSocket";

const log = logger.child({ module: "acquireCall" });

export interface AcquireOptions {
  deadlineMs: number;
  /** The ring node or backend to ask first; absent: the service's own endpoint. */
  socketUrl?: string;
  /** An idle, connected socket handed over by a prepared ring (first attempt only). */
  socket?: CallSocket | null;
  request: () => ClientMessage;
  handlers: CallSocketHandlers;
  getToken: () => string | null | undefined;
  defaultUrl: () => string;
  openSocket: (url: string) => CallSocket;
  timers: RealtimeTimers;
}

interface Entry {
  source: string;
  url: string;
  /** The service's own endpoint, whose address the build checked. */
  own?: boolean;
}

/** A node or backend address as the socket URL it is reached at; what the address is given as never matters. */
function socketUrlOf(address: string): string | null {
  try {
    return toRealtimeUrl(address);
  } catch {
    return null;
  }
}

export async function acquireCall(options: AcquireOptions): Promise<{ socket: CallSocket; runnerId: string }> {
  if (!options.getToken()) throw new Error("No authentication token available");
  const { timers } = options;
  const started = timers.now();
  const deadline = started + options.deadlineMs;
  const queue: Entry[] = [
    options.socketUrl ? { source: "push", url: socketUrlOf(options.socketUrl) ?? "" } : { source: "default (env)", url: options.defaultUrl(), own: true },
  ];
  const tried = new Set<string>();
  let handedOver = options.socket ?? null;

  while (queue.length > 0) {
    const entry = queue.shift()!;
    if (tried.has(entry.url)) continue;
    tried.add(entry.url);
    // The token goes to a node or backend only over TLS, or in clear to this computer.
    const refusal = entry.own ? null : entry.url ? nodeAddressRefusal(entry.url) : UNREADABLE;
    if (refusal) {
      log.warn({ scheme: refusal.scheme, given: entry.source === "push" ? "ring node" : "backend" }, "call address refused");
      handedOver?.close();
      handedOver = null;
      continue;
    }
    const remaining = deadline - timers.now();
    if (remaining <= 0) break;
    const socket = handedOver ?? options.openSocket(entry.url);
    log.info({ source: entry.source, url: entry.url, remainingMs: remaining, socket: handedOver ? "prepared" : "fresh" }, "trying");
    handedOver = null;
    const request = options.request;
    const result = await socket.request(() => socket.send(request()), remaining, options.handlers);
    if (result.kind === "acquired") {
      log.info({ elapsedMs: timers.now() - started }, "acquired");
      return { socket: result.socket, runnerId: result.runnerId };
    }
    let added = 0;
    for (const raw of result.backendUrls) {
      const url = socketUrlOf(raw) ?? "";
      if (tried.has(url) || queue.some((queued) => queued.url === url)) continue;
      queue.push({ source: `base: ${raw}`, url });
      added += 1;
    }
    if (added > 0) log.info({ count: added }, "queued backends");
  }
  if (timers.now() >= deadline) {
    log.error("deadline passed before any backend acquired the call");
    throw new Error("Timed out connecting to the call");
  }
  log.error("all backends failed");
  throw new Error("Calling unavailable");
}
