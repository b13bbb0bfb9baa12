// The ICE servers of a call: the backend's list, or the fallback STUN server
// (a build-time setting) when it gives none.
import { logger } from "../../../lib/log";
import type { IceServer } from "../engine/types";

const log = logger.child({ module: "PeerConnection" });

export const FALLBACK_STUN_URL: string =
  (import.meta.env?.VITE_FALLBACK_STUN_URL as string | undefined) || "stun:stun.l.google.com:19302";

export function fallbackIceServers(): IceServer[] {
  return [{ urls: FALLBACK_STUN_URL }];
}

/** Maps a "call_progress" list to servers; empty or missing → the fallback alone, with a warning. */
export function iceServersFrom(list: unknown): IceServer[] {
  const servers: IceServer[] = [];
  if (Array.isArray(list)) {
    for (const item of list) {
      if (!item || typeof item !== "object") continue;
      const { urls, username, credential } = item as Record<string, unknown>;
      if (typeof urls !== "string" && !Array.isArray(urls)) continue;
      const server: IceServer = { urls: urls as string | string[] };
      if (typeof username === "string") server.username = username;
      if (typeof credential === "string") server.credential = credential;
      servers.push(server);
    }
  }
  if (servers.length > 0) return servers;
  log.warn("No ICE servers provided, falling back to default STUN server");
  return fallbackIceServers();
}
