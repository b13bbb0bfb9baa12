// The lines a new message can go out from: texting numbers, then WhatsApp senders.

export interface MessageLine {
  id: string;
  e164: string;
  name: string;
  display: string;
  emoji: string;
  channel: "sms" | "whatsapp";
}

export interface NumberRowInput {
  serverId: string;
  phoneNumber: string | null;
  name: string | null;
  emoji: string | null;
  smsStatus: string | null;
}

export interface SenderRowInput {
  serverId: string;
  e164: string | null;
  displayName: string | null;
}

export function messageLines(
  numbers: readonly NumberRowInput[],
  senders: readonly SenderRowInput[],
  whatsappOn: boolean,
  display: (e164: string) => string,
): MessageLine[] {
  const sms = numbers
    .filter((n) => n.smsStatus === "enabled")
    .map<MessageLine>((n) => ({ id: n.serverId, e164: n.phoneNumber ?? "", name: n.name ?? "", display: display(n.phoneNumber ?? ""), emoji: n.emoji ?? "", channel: "sms" }));
  const wa = whatsappOn
    ? senders.map<MessageLine>((s) => ({ id: s.serverId, e164: s.e164 ?? "", name: (s.displayName ?? "").trim() || "WhatsApp", display: display(s.e164 ?? ""), emoji: "", channel: "whatsapp" }))
    : [];
  return [...sms, ...wa];
}
