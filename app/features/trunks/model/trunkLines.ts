// How a trunk reads on its list row and page: its kind, its host and where
// its registration with the carrier stands.
import type { TagTone } from "../../../ui/foundations/StatusTag";

export type RegistrationStatus = "registering" | "registered" | "rejected" | "unreachable";

export interface Trunk {
  id: string;
  name: string;
  authKind: "ip" | "digest";
  mintedHost: string | null;
  terminationHost: string;
  authUsername: string | null;
  registrationStatus: RegistrationStatus | null;
  registrationCode: number | null;
  registrationDetail: string | null;
  useSrtp: boolean;
  active: boolean;
  numberCount: number;
}

export interface TrunkNumber {
  id: string;
  phoneNumber: string;
  name: string | null;
  trunkId: string;
}

export const authLabel = (t: Pick<Trunk, "authKind">) => (t.authKind === "digest" ? "Digest auth" : "IP auth");

/** The host shown under a trunk's name: the minted one for IP, else where calls go. */
export const shownHost = (t: Pick<Trunk, "mintedHost" | "terminationHost" | "authKind">) =>
  t.authKind === "ip" ? (t.mintedHost ?? t.terminationHost) : t.terminationHost;

const STATUS_LINES: Record<RegistrationStatus, string> = {
  registering: "Asking your carrier now",
  registered: "Your carrier is holding our registration",
  rejected: "Your carrier refused it",
  unreachable: "No answer from your carrier",
};

const TAGS: Record<RegistrationStatus, { label: string; tone: TagTone }> = {
  registering: { label: "Registering", tone: "quiet" },
  registered: { label: "Registered", tone: "positive" },
  rejected: { label: "Rejected", tone: "negative" },
  unreachable: { label: "Unreachable", tone: "caution" },
};

/** "Where it stands" of a digest trunk, with its tag (none while switched off). */
export function registrationLine(t: Pick<Trunk, "active" | "registrationStatus" | "registrationCode" | "registrationDetail">): { text: string; tag: { label: string; tone: TagTone } | null } {
  if (!t.active) return { text: "Switched off, so we are not registering it", tag: null };
  const parts = [t.registrationCode === null ? null : String(t.registrationCode), t.registrationDetail?.trim() || null].filter((p): p is string => p !== null);
  const text = parts.length > 0 ? parts.join(" · ") : t.registrationStatus ? STATUS_LINES[t.registrationStatus] : "Waiting for your carrier to answer";
  return { text, tag: t.registrationStatus ? TAGS[t.registrationStatus] : null };
}

/** A switched-on digest trunk the carrier refused offers "Retry". */
export const canRetry = (t: Pick<Trunk, "authKind" | "active" | "registrationStatus">) => t.authKind === "digest" && t.active && t.registrationStatus === "rejected";

export const switchOffQuestion = (name: string) => `Switch off "${name}"? Calls on it are turned away until you switch it back on.`;
export const removeQuestion = (name: string) => `Remove "${name}" from this workspace?`;
export const releaseQuestion = (number: string) => `Release ${number}? Calls for it stop arriving here, and the number is removed from this workspace.`;

/** Trunks whose name or termination host holds the query. */
export function filterTrunks<T extends Pick<Trunk, "name" | "terminationHost">>(trunks: readonly T[], query: string): T[] {
  const q = query.trim().toLowerCase();
  return q === "" ? [...trunks] : trunks.filter((t) => t.name.toLowerCase().includes(q) || t.terminationHost.toLowerCase().includes(q));
}
