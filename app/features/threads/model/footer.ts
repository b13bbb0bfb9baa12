// What goes under a phone thread, from the number's texting gate and state.
import { footerKey, type PhoneFooterKey, type TextingGate } from "../../../lib/texting";

export type { PhoneFooterKey };

export const FOOTER_TEXTS: Record<Exclude<PhoneFooterKey, "composer">, string> = {
  "calls-only": "This number is calls only, so it can't send or receive texts.",
  "texting-off": "Texting isn't turned on for this number yet.",
};

const NO_ASK: TextingGate = { ask: null, blocked: false };

/** The composer while the gate asks something (the composer says what), else by SMS status. */
export function phoneFooterKey(smsStatus: string | null | undefined, gate: TextingGate = NO_ASK): PhoneFooterKey {
  return footerKey(gate, smsStatus);
}
