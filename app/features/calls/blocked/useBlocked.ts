// The blocked panel's state: the kind that explains the error, the
// microphone permission (asked once each time a blocked microphone is
// shown; a late answer after the panel went is dropped) and the
// "Allow microphone" request.
import { useCallback, useEffect, useState } from "react";
import type { CallError, CallPlatform, MicPermission } from "../engine/types";
import { blockedKind, type BlockedKind } from "./blockedKind";

export interface BlockedState {
  kind: BlockedKind;
  /** Present only for the kind that asks for the microphone. */
  askForMic: (() => Promise<void>) | null;
}

export interface BlockedOptions {
  error: CallError;
  mic: CallPlatform["mic"];
  canManageBilling: boolean;
  canManageNumbers: boolean;
  /** Called once the microphone was granted from the panel. */
  onGranted: () => void;
}

export function useBlocked({ error, mic, canManageBilling, canManageNumbers, onGranted }: BlockedOptions): BlockedState {
  const [permission, setPermission] = useState<MicPermission | null>(null);
  const [requestFailed, setRequestFailed] = useState(false);
  const asksPermission = error.code === "mic_blocked";

  useEffect(() => {
    setPermission(null);
    setRequestFailed(false);
    if (!asksPermission) return;
    let current = true;
    mic
      .permission()
      .catch((): MicPermission => "unknown")
      .then((state) => {
        if (current) setPermission(state);
      });
    return () => {
      current = false;
    };
  }, [error, asksPermission, mic]);

  const kind = blockedKind({ error, canManageBilling, canManageNumbers, permission, requestFailed });

  const askForMic = useCallback(async () => {
    let failure: CallError | null | undefined;
    try {
      failure = await mic.request();
    } catch {
      failure = { code: "mic_blocked", title: error.title, detail: error.detail };
    }
    if (failure) setRequestFailed(true);
    else onGranted();
  }, [mic, error, onGranted]);

  return { kind, askForMic: kind === "ask_mic" ? askForMic : null };
}
