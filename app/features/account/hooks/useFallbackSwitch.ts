// The fallback number's "Forward calls" switch: it shows the user's choice
// from the press until the stored profile next changes, because the live read
// of the reply's profile lands a moment after the write and the switch must
// not flick back meanwhile. A refused write shows the stored value again.
import { useEffect, useState } from "react";

export type SwitchResult = { success: true } | { success: false; error: string };

export interface FallbackSwitch {
  enabled: boolean;
  busy: boolean;
  toggle(on: boolean): Promise<void>;
}

export function useFallbackSwitch(
  storedOn: boolean,
  send: (on: boolean) => Promise<SwitchResult>,
  say: { success(text: string): void; error(text: string): void },
): FallbackSwitch {
  const [shownOn, setShownOn] = useState<boolean | null>(null);
  const [busy, setBusy] = useState(false);
  useEffect(() => {
    setShownOn(null);
  }, [storedOn]);

  const toggle = async (on: boolean) => {
    if (busy) return;
    setBusy(true);
    setShownOn(on);
    const result = await send(on);
    setBusy(false);
    if (result.success) {
      say.success(on ? "Fallback number enabled" : "Fallback number disabled");
      return;
    }
    setShownOn(null);
    say.error(result.error);
  };
  return { enabled: shownOn ?? storedOn, busy, toggle };
}
