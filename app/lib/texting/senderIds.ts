// Sender IDs: the registered names texts go out under on numbers that cannot
// receive them, where a number stands with one, and what each screen says.

export type SenderIdStatus = "pending" | "approved" | "rejected" | (string & {});

export interface SenderIdRow {
  id: string;
  name: string;
  isoCountry: string;
  useCase: string;
  sampleMessage: string;
  status: SenderIdStatus;
  reason: string | null;
  createdAt: string;
}

export type SenderStanding =
  | { kind: "sending"; name: string }
  | { kind: "none" }
  | { kind: "approved"; id: string; name: string }
  | { kind: "pending"; name: string }
  | { kind: "rejected"; name: string; reason: string | null };

export interface NumberTexting {
  smsStatus: string | null;
  phoneNumber: string | null;
  senderIdName: string | null;
  senderIdCountry: string | null;
}

/**
 * Where a number that needs a sender ID stands: sending under one; else by
 * the workspace's sender IDs of its country (approved, pending, refused).
 * Without the sender IDs (a user who cannot file) it is sending or none.
 */
export function senderStanding(number: Pick<NumberTexting, "senderIdName" | "senderIdCountry">, senderIds: readonly SenderIdRow[] | null): SenderStanding {
  if (number.senderIdName) return { kind: "sending", name: number.senderIdName };
  if (!number.senderIdCountry || !senderIds) return { kind: "none" };
  const mine = senderIds.filter((s) => s.isoCountry === number.senderIdCountry);
  const approved = mine.find((s) => s.status === "approved");
  if (approved) return { kind: "approved", id: approved.id, name: approved.name };
  const pending = mine.find((s) => s.status === "pending");
  if (pending) return { kind: "pending", name: pending.name };
  const refused = mine.find((s) => s.status === "rejected");
  if (refused) return { kind: "rejected", name: refused.name, reason: refused.reason };
  return { kind: "none" };
}

export const NAME_LENGTH = "A sender ID is 3 to 11 characters";
export const NAME_LETTERS = "Letters and digits only, no spaces";

/** What the name field holds as typed: upper case, at most 11 characters. */
export const senderNameInput = (typed: string) => typed.toUpperCase().slice(0, 11);

/** The name check on the trimmed text: null when it passes (or is empty, which cannot be saved either). */
export function senderNameMessage(name: string): string | null {
  const trimmed = name.trim();
  if (trimmed === "") return null;
  if (trimmed.length < 3 || trimmed.length > 11) return NAME_LENGTH;
  if (!/^[A-Za-z0-9]+$/.test(trimmed)) return NAME_LETTERS;
  return null;
}

export function senderFormSavable(form: { name: string; country: string | null; useCase: string; sample: string }): boolean {
  return form.name.trim() !== "" && senderNameMessage(form.name) === null && form.country !== null && form.useCase.trim() !== "" && form.sample.trim() !== "";
}

/** ": reason" without its final full stop, in lower case; nothing without a reason. */
export function refusalSuffix(reason: string | null | undefined): string {
  const text = (reason ?? "").trim();
  if (text === "") return "";
  return `: ${text.replace(/\.+$/, "").toLowerCase()}`;
}

export const SENDER_BADGES: Record<string, { text: string; tone: "approved" | "pending" | "refused" }> = {
  approved: { text: "Live", tone: "approved" },
  pending: { text: "Under review", tone: "pending" },
  rejected: { text: "Refused", tone: "refused" },
};

export function senderDetail(s: Pick<SenderIdRow, "status" | "reason">): string {
  if (s.status === "approved") return "Numbers in this country can send under it";
  if (s.status === "pending") return "With the carriers · two to three weeks is usual";
  return s.reason || "Refused — open it to change the name";
}

export function standingAction(s: SenderStanding): string {
  switch (s.kind) {
    case "none":
      return "Register a sender ID";
    case "pending":
      return "View";
    case "rejected":
      return "Fix";
    case "approved":
      return `Use ${s.name}`;
    case "sending":
      return "Change";
  }
}

/** The number page's line for a standing. */
export function numberPageStandingText(s: SenderStanding): string {
  switch (s.kind) {
    case "none":
      return "This number can send texts but not receive them. Texts go out under a sender ID — a name you register with the carriers.";
    case "pending":
      return `${s.name} is with the carriers. Two to three weeks is usual, and we email you when it is live.`;
    case "rejected":
      return `${s.name} was refused${refusalSuffix(s.reason)}. Change the name and send it again.`;
    case "approved":
      return `${s.name} is approved. Put it on this number and texts start going out under it.`;
    case "sending":
      return `Texts go out as ${s.name}. Replies cannot come back to this number.`;
  }
}

/** The composer's line for a standing. */
export function composerStandingText(s: SenderStanding): string {
  switch (s.kind) {
    case "none":
      return "Texts from this number go out under a registered name, not the number. Register one and this line can send.";
    case "pending":
      return `${s.name} is with the carriers. They usually take two to three weeks to answer.`;
    case "rejected":
      return `${s.name} was refused${refusalSuffix(s.reason)}.`;
    case "approved":
      return `${s.name} is approved. Put it on this number and you can send.`;
    case "sending":
      return "Replies cannot come back to this number. Put a number they can call in the text.";
  }
}
