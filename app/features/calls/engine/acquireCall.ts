// Finds the backend that takes a call: the given endpoint first, then the
// backends a "calling_unavailable" names, each once, all within one deadline.
import { logger } from "../../../lib/log";
import { toRealtimeUrl, type ClientMessage, type RealtimeTimers } from "../../../lib/realtime";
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
}

export async function acquireCall(options: AcquireOptions): Promise<{ socket: CallSocket; runnerId: string }> {
  if (!options.getToken()) throw new Error("No authentication token available");
  const { timers } = options;
  const started = timers.now();
  const deadline = started + options.deadlineMs;
  const queue: Entry[] = [
    options.socketUrl ? { source: "push", url: toRealtimeUrl(options.socketUrl) } : { source: "default (env)", url: options.defaultUrl() },
  ];
  const tried = new Set<string>();
  let handedOver = options.socket ?? null;

  while (queue.length > 0) {
    const entry = queue.shift()!;
    if (tried.has(entry.url)) continue;
    tried.add(entry.url);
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
      const url = toRealtimeUrl(raw);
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
