// The invitation dialog's rules: which rows are addresses, each row's note,
// and the seat line from the service's preview.
import { own } from "../../../lib/lookup";

export const INVITE_EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

export type InviteStatus = "valid" | "invited" | "already_member" | "already_invited" | "email_taken" | "invalid_email" | "duplicate";

const NOTES: Partial<Record<string, string>> = {
  already_member: "Already on your team",
  already_invited: "Already invited. Resend it from the team list",
  email_taken: "This email already has a Quillmere account",
  invalid_email: "Not a valid email",
  duplicate: "Entered twice",
};

export interface SeatCost {
  newSeats: number;
  includedSeats: number;
  monthly: number;
  dueToday: number;
  nextBillingDate: string | null;
}

export interface InvitePreview {
  statuses: Map<string, string>;
  seats: SeatCost | null;
}

/** The trimmed rows that look like e-mail addresses. */
export function inviteAddresses(rows: readonly string[]): string[] {
  return rows.map((r) => r.trim()).filter((r) => INVITE_EMAIL.test(r));
}

const num = (v: unknown) => (typeof v === "number" ? v : typeof v === "string" && v.trim() !== "" && !Number.isNaN(Number(v)) ? Number(v) : 0);

/** The preview reply read defensively: statuses by lower-cased address and the seat cost. */
export function previewFromReply(data: unknown): InvitePreview {
  const d = (typeof data === "object" && data !== null ? data : {}) as Record<string, unknown>;
  const statuses = new Map<string, string>();
  for (const r of Array.isArray(d.results) ? d.results : []) {
    if (!r || typeof r !== "object" || typeof (r as { email?: unknown }).email !== "string") continue;
    // An address given twice is answered twice; its first answer is the one for the address itself.
    const key = (r as { email: string }).email.trim().toLowerCase();
    if (!statuses.has(key)) statuses.set(key, String((r as { status?: unknown }).status ?? ""));
  }
  const s = d.seats && typeof d.seats === "object" ? (d.seats as Record<string, unknown>) : null;
  const seats = s
    ? { newSeats: num(s.new_seats), includedSeats: num(s.included_seats), monthly: num(s.monthly_amount), dueToday: num(s.due_today_amount), nextBillingDate: typeof s.next_billing_date === "string" ? s.next_billing_date : null }
    : null;
  return { statuses, seats };
}

/** Each row's note: "Entered twice" for a repeat of an earlier row, else the preview's note for its address. */
export function rowNotes(rows: readonly string[], preview: InvitePreview | null): (string | null)[] {
  const seen = new Set<string>();
  return rows.map((row) => {
    const key = row.trim().toLowerCase();
    if (key === "") return null;
    if (INVITE_EMAIL.test(key) && seen.has(key)) return NOTES.duplicate!;
    seen.add(key);
    const status = preview?.statuses.get(key);
    return status ? (own(NOTES, status) ?? null) : null;
  });
}

const usd = (amount: number) => new Intl.NumberFormat("en-US", { style: "currency", currency: "USD" }).format(amount);
const shortDate = (iso: string) => {
  const t = Date.parse(iso.length === 10 ? `${iso}T00:00:00` : iso);
  return Number.isNaN(t) ? null : new Date(t).toLocaleDateString("en-US", { month: "short", day: "numeric" });
};

export interface SeatLine {
  title: string;
  detail: string;
  /** The Invite button's " & pay {amount}" part, when something is charged today. */
  pay: string | null;
}

export function seatLine(seats: SeatCost | null): SeatLine {
  if (!seats || seats.newSeats <= 0) return { title: "No new seats", detail: "These emails are already members, already invited, or can't be invited.", pay: null };
  const included = seats.includedSeats > 0 ? ` (${seats.includedSeats} included in your plan)` : "";
  const monthly = usd(seats.monthly);
  const date = seats.nextBillingDate ? shortDate(seats.nextBillingDate) : null;
  const title = `Adds ${seats.newSeats} ${seats.newSeats === 1 ? "seat" : "seats"}${included} · +${monthly}/mo`;
  if (seats.dueToday > 0) {
    const today = usd(seats.dueToday);
    return { title, detail: `You'll be charged ${today} today, then ${monthly}/mo${date ? ` from ${date}` : ""}, on the card on file.`, pay: today };
  }
  return { title, detail: `No charge today; ${monthly}/mo${date ? ` from ${date}` : ""}.`, pay: null };
}

/** The toast after sending. */
export function invitedText(invited: number, sent: number): string {
  if (invited <= 0) return "No new teammates to invite";
  const skipped = sent - invited;
  return `Invited ${invited} ${invited === 1 ? "teammate" : "teammates"}${skipped > 0 ? ` · ${skipped} skipped` : ""}`;
}
