// A desk phone's state from its registration, and who its offline alert reaches.

export interface DeskPhoneRow {
  id: string;
  label: string;
  enabled: boolean;
  userId: string | null;
  phoneNumberId: string | null;
  registrationExpiresAt: string | null;
  alertWhenOffline: boolean;
  offlineSinceStored: string | null;
}

export type DeskPhoneState = "disabled" | "online" | "offline" | "never";

export const DESK_PHONE_STATE_LABELS: Record<DeskPhoneState, string> = {
  disabled: "Disabled",
  online: "Online",
  offline: "Offline",
  never: "Not registered yet",
};

const time = (iso: string | null) => {
  if (!iso) return null;
  const t = Date.parse(iso);
  return Number.isNaN(t) ? null : t;
};

/** Online while its registration expiry lies ahead of `now`. */
export function deskPhoneState(phone: Pick<DeskPhoneRow, "enabled" | "registrationExpiresAt">, now: number): DeskPhoneState {
  if (!phone.enabled) return "disabled";
  const expires = time(phone.registrationExpiresAt);
  if (expires === null) return "never";
  return expires > now ? "online" : "offline";
}

/** Since when it is offline: null while online; the stored time, else its expiry. */
export function offlineSince(phone: Pick<DeskPhoneRow, "registrationExpiresAt" | "offlineSinceStored">, now: number): string | null {
  const expires = time(phone.registrationExpiresAt);
  if (expires !== null && expires > now) return null;
  return phone.offlineSinceStored ?? phone.registrationExpiresAt;
}

/** The soonest expiry still ahead of `now`, or null when none is (then nothing needs a tick). */
export function nextExpiry(phones: readonly Pick<DeskPhoneRow, "registrationExpiresAt">[], now: number): number | null {
  let next: number | null = null;
  for (const p of phones) {
    const t = time(p.registrationExpiresAt);
    if (t !== null && t > now && (next === null || t < next)) next = t;
  }
  return next;
}

export interface Recipient {
  user_id: string;
  name: string;
}

/** "Sam, Rita, Omar, 1 other and you"; "nobody yet" when no one is alerted. */
export function recipientsText(recipients: readonly Recipient[], myUserId: string | null): string {
  const me = recipients.some((r) => r.user_id === myUserId);
  const others = recipients.filter((r) => r.user_id !== myUserId);
  const items = others.slice(0, 3).map((r) => r.name);
  const rest = others.length - items.length;
  if (rest > 0) items.push(rest === 1 ? "1 other" : `${rest} others`);
  if (me) items.push("you");
  if (items.length === 0) return "nobody yet";
  if (items.length === 1) return items[0]!;
  return `${items.slice(0, -1).join(", ")} and ${items[items.length - 1]}`;
}

export const alertSubtitle = (recipients: string) => `If it stops reaching Quillmere, ${recipients} get a push in the mobile app once, and again when it's back.`;

/** The fields of an edit that are sent: the switches only when they were touched. */
export function deskPhoneChanges(
  draft: { label: string; phoneNumberId: string; userId: string | null; enabled: boolean; alertWhenOffline: boolean },
  touched: { enabled: boolean; alertWhenOffline: boolean },
): Record<string, unknown> {
  const body: Record<string, unknown> = { label: draft.label.trim(), phone_number_id: draft.phoneNumberId, user_id: draft.userId };
  if (touched.enabled) body.enabled = draft.enabled;
  if (touched.alertWhenOffline) body.alert_when_offline = draft.alertWhenOffline;
  return body;
}
