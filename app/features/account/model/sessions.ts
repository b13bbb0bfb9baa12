// Signed-in sessions as the Sessions tab and the ring devices read them.
import { deviceLabel } from "./deviceLabel";

export interface SessionEntry {
  id: string;
  clientType: string;
  appVersion: string | null;
  userAgent: string | null;
  ipAddress: string | null;
  signedInAt: string | null;
  lastUsedAt: string | null;
  expiresAt: string | null;
  label: string;
}

export interface SessionRowLike {
  serverId: string;
  clientType: string;
  appVersion?: string | null;
  userAgent?: string | null;
  ipAddress?: string | null;
  apiCreatedAt?: string | null;
  lastUsedAt?: string | null;
  apiExpiresAt?: string | null;
}

const time = (text: string | null | undefined) => {
  const t = text ? Date.parse(text) : NaN;
  return Number.isNaN(t) ? null : t;
};

export function sessionFromRow(row: SessionRowLike): SessionEntry {
  return {
    id: row.serverId,
    clientType: row.clientType,
    appVersion: row.appVersion ?? null,
    userAgent: row.userAgent ?? null,
    ipAddress: row.ipAddress ?? null,
    signedInAt: row.apiCreatedAt ?? null,
    lastUsedAt: row.lastUsedAt ?? null,
    expiresAt: row.apiExpiresAt ?? null,
    label: deviceLabel(row.clientType, row.userAgent),
  };
}

/** Sessions whose expiry has not passed, newest sign-in first. */
export function unexpiredSessions(sessions: readonly SessionEntry[], now: number): SessionEntry[] {
  return sessions
    .filter((s) => {
      const end = time(s.expiresAt);
      return end === null || end > now;
    })
    .sort((a, b) => (time(b.signedInAt) ?? 0) - (time(a.signedInAt) ?? 0));
}

/** "Just now", "{n}m ago", "{n}h ago", else the locale date; "Unknown" without a time. */
export function sessionTimeText(text: string | null | undefined, now: number, locale?: string): string {
  const t = time(text);
  if (t === null) return "Unknown";
  const ago = Math.max(0, now - t);
  if (ago < 60_000) return "Just now";
  if (ago < 3_600_000) return `${Math.floor(ago / 60_000)}m ago`;
  if (ago < 86_400_000) return `${Math.round(ago / 3_600_000)}h ago`;
  return new Date(t).toLocaleDateString(locale);
}

/** Sessions whose device label and address (joined by a space) hold the text. */
export function searchSessions(sessions: readonly SessionEntry[], query: string): SessionEntry[] {
  const q = query.trim().toLowerCase();
  if (!q) return [...sessions];
  return sessions.filter((s) => `${s.label} ${s.ipAddress ?? ""}`.toLowerCase().includes(q));
}
