// Whether one number can text yet, and why not: a sender ID it must send
// under, or the workspace's US registration.
import type { FlagName } from "../flags";
import { senderStanding, type NumberTexting, type SenderIdRow, type SenderStanding } from "./senderIds";

export type TextingAsk = { rail: "sender-id"; standing: SenderStanding } | { rail: "registration"; status: string };

export interface TextingGate {
  ask: TextingAsk | null;
  blocked: boolean;
}

/** Whether the US registration stands between the number and texting. */
export function registrationNeeded(flag: (name: FlagName) => boolean, number: Pick<NumberTexting, "smsStatus" | "phoneNumber">): boolean {
  return flag("enable_sms_registration_web") && flag("enable_texting_entry_points_web") && number.smsStatus === "supported" && (number.phoneNumber ?? "").startsWith("+1");
}

/** Whether the number texts under a sender ID: it sends but cannot receive, in a country that asks for one. */
export function needsSenderId(flag: (name: FlagName) => boolean, number: Pick<NumberTexting, "smsStatus" | "senderIdCountry">): boolean {
  return flag("enable_sender_ids_web") && Boolean(number.senderIdCountry) && (number.smsStatus === "unsupported" || number.smsStatus === "send_only");
}

export function textingGate(input: {
  flag: (name: FlagName) => boolean;
  number: NumberTexting;
  /** The workspace's sender IDs, read only for a user who can file. */
  senderIds: readonly SenderIdRow[] | null;
  /** The registration's status, read only when needed for a user who can file ("draft" otherwise). */
  registrationStatus: string;
}): TextingGate {
  const { flag, number } = input;
  if (needsSenderId(flag, number)) {
    const standing = senderStanding(number, input.senderIds);
    return { ask: { rail: "sender-id", standing }, blocked: standing.kind !== "sending" };
  }
  if (registrationNeeded(flag, number)) return { ask: { rail: "registration", status: input.registrationStatus }, blocked: true };
  return { ask: null, blocked: false };
}

export type PhoneFooterKey = "composer" | "calls-only" | "texting-off";

/** What goes under a phone thread: the composer when there is an ask (it explains), else by SMS status. */
export function footerKey(gate: TextingGate, smsStatus: string | null | undefined): PhoneFooterKey {
  if (gate.ask) return "composer";
  if (smsStatus === "unsupported") return "calls-only";
  if (smsStatus === "supported") return "texting-off";
  return "composer";
}
