// The shell's call commands and events as the call legs use them: a command
// answers or rejects with the shell's error text; an event handler runs for
// every payload until it is unsubscribed.
import { listenShell } from "../../../lib/shell";
import { shellPageObject } from "../../../lib/shell/page-object";

export interface ShellCallBridge {
  invoke<T>(command: string, args?: Record<string, unknown>): Promise<T>;
  listen<T>(event: string, handler: (payload: T) => void): () => void;
}

export const CALL_LEG_EVENT = "call-leg";
export const CALL_DEVICES_EVENT = "call-devices";

export type CallLegEvent =
  | { legId: string; event: "offer"; sdp: string }
  | { legId: string; event: "offer-failed"; detail: string }
  | { legId: string; event: "answer-applied" }
  | { legId: string; event: "answer-failed"; detail: string }
  | { legId: string; event: "ice-candidate"; candidate: string }
  | { legId: string; event: "connection-state"; state: string }
  | { legId: string; event: "remote-audio"; playing: boolean }
  | { legId: string; event: "mic"; attached: boolean }
  | { legId: string; event: "mic-level"; level: number }
  | { legId: string; event: "error"; code: string; detail: string };

export interface ShellAudioDevice {
  deviceId: string;
  label: string;
  kind: "audioinput" | "audiooutput";
  isDefault: boolean;
}

export interface ShellCallSupport {
  available: boolean;
  missing: string[];
}

/** The bridge of the page's shell; its commands reject when no shell is there. */
export function pageShellBridge(): ShellCallBridge {
  return {
    invoke<T>(command: string, args?: Record<string, unknown>) {
      const page = shellPageObject();
      if (!page) return Promise.reject(new Error("shell page object missing"));
      return page.core.invoke<T>(command, args);
    },
    listen: (event, handler) => listenShell(event, handler),
  };
}
