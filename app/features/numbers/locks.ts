// Why a number's settings row cannot be changed, from the user's permissions.
import type { Permissions } from "../../lib/profile";

export const LOCKS = {
  line: "Only an admin can change this.",
  callFlows: "Your role doesn't include editing call flows. Ask an admin.",
  receptionist: "Your role doesn't include editing the AI receptionist. Ask an admin.",
  receptionistSetUp: "An admin sets up the receptionist. You can change it once it's there.",
  callFlowRuns: "Ring behavior is set to Call flow, so this is configured per branch in the call flow builder. Open it from the Call flow row under Ring settings.",
  whatsappAutoReplies: "Auto-replies text people back over SMS, and a WhatsApp sender has no line to send one from.",
} as const;

type Perms = Pick<Permissions, "canManageNumbers" | "canEditCallFlows" | "canEditReceptionist">;

export interface NumberLocks {
  line: string | null;
  callFlows: string | null;
  receptionist: string | null;
  /** Voicemail, Sticky Agent and Sounds. */
  perBranch: string | null;
  autoReplies: string | null;
}

export function numberLocks(p: Perms, number: { callFlowEnabled: boolean; isWhatsApp: boolean; hasReceptionist: boolean }): NumberLocks {
  const line = p.canManageNumbers ? null : LOCKS.line;
  const callFlows = p.canEditCallFlows ? null : LOCKS.callFlows;
  const receptionist = !p.canEditReceptionist ? LOCKS.receptionist : !number.hasReceptionist && !p.canManageNumbers ? LOCKS.receptionistSetUp : null;
  const perBranch = line ?? (number.callFlowEnabled ? LOCKS.callFlowRuns : null);
  const autoReplies = line ?? (number.isWhatsApp ? LOCKS.whatsappAutoReplies : number.callFlowEnabled ? LOCKS.callFlowRuns : null);
  return { line, callFlows, receptionist, perBranch, autoReplies };
}
