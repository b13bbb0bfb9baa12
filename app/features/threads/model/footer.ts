// What goes under a phone thread, from the number's texting state.
export type PhoneFooterKey = "composer" | "calls-only" | "texting-off";

export const FOOTER_TEXTS: Record<Exclude<PhoneFooterKey, "composer">, string> = {
  "calls-only": "This number is calls only, so it can't send or receive texts.",
  "texting-off": "Texting isn't turned on for this number yet.",
};

export function phoneFooterKey(smsStatus: string | null | undefined): PhoneFooterKey {
  if (smsStatus === "unsupported") return "calls-only";
  if (smsStatus === "supported") return "texting-off";
  return "composer";
}
