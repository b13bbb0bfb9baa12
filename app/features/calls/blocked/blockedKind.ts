// How a blocking call error is explained: a kind chosen from the error's
// code, what the user may manage and, for a blocked microphone, the
// browser's permission state.
import type { CallError, MicPermission } from "../engine/types";

export type BlockedKind = "add_funds" | "ask_admin" | "verify" | "ask_admin_verify" | "mic_denied" | "mic_held" | "ask_mic" | "explained";

export type MicHost = "browser" | "mac_shell" | "windows_shell";

export interface BlockedInputs {
  error: CallError;
  canManageBilling: boolean;
  canManageNumbers: boolean;
  /** null while the permission query has not answered. */
  permission: MicPermission | null;
  requestFailed: boolean;
}

export function blockedKind({ error, canManageBilling, canManageNumbers, permission, requestFailed }: BlockedInputs): BlockedKind {
  switch (error.code) {
    case "insufficient_funds":
      return canManageBilling ? "add_funds" : "ask_admin";
    case "unverified_limit":
      return canManageNumbers ? "verify" : "ask_admin_verify";
    case "mic_blocked":
      if (requestFailed || permission === "denied") return "mic_denied";
      if (permission === "granted") return "mic_held";
      if (permission === null) return "explained";
      return "ask_mic";
    default:
      return "explained";
  }
}

const SHELL_TEXT = {
  mac_shell: "Quillmere is not allowed to use the microphone. Allow it in System Settings → Privacy & Security → Microphone, then try again.",
  windows_shell: "Quillmere is not allowed to use the microphone. Allow it in Settings → Privacy & security → Microphone, then try again.",
};

export function micHostTexts(host: MicHost): { denied: string; held: string } {
  if (host !== "browser") return { denied: SHELL_TEXT[host], held: SHELL_TEXT[host] };
  return {
    denied: "Your browser is blocking the microphone. Allow it for this site in the address bar, then try again.",
    held: "Your computer is blocking the microphone for this browser. Allow it in your privacy settings, then try again.",
  };
}

/** The text the panel shows for a kind. */
export function blockedText(kind: BlockedKind, error: CallError, host: MicHost): string {
  switch (kind) {
    case "ask_admin":
      return "Your team is out of balance. Ask an admin to add funds, then try again.";
    case "ask_admin_verify":
      return "Your account isn't verified yet. Ask an admin to upload your documents, then try again.";
    case "mic_denied":
      return micHostTexts(host).denied;
    case "mic_held":
      return micHostTexts(host).held;
    default:
      return error.detail;
  }
}
