import { useEffect, useMemo, useState } from "react";
import { dndOptions, timedLabel, timedOptionKey, type DndKey } from "./doNotDisturb";
import { updateProfile, type ProfileFields } from "./updateProfile";
import { useProfile } from "./useProfile";

export interface PauseNotify {
  success(message: string): void;
  error(message: string): void;
}

export interface PauseCalls {
  /** "Off", "Until end of day", "Until 5:30 PM", … */
  label: string;
  /** The choice to mark, or null for a custom end (the label shows it). */
  choice: DndKey | null;
  choose(key: DndKey): Promise<void>;
}

type Send = (fields: ProfileFields) => ReturnType<typeof updateProfile>;

const endTime = (until: string | null) => {
  const t = until ? Date.parse(until) : NaN;
  return Number.isNaN(t) ? null : t;
};

/**
 * Pausing calls ("Do not disturb"): the stored end is the profile's
 * `do_not_disturb_until`; a choice shows at once, is sent, and returns to
 * the previous end when the update fails.
 */
export function usePauseCalls(notify: PauseNotify, send: Send = (f) => updateProfile(f), now: () => Date = () => new Date()): PauseCalls {
  const stored = useProfile()?.doNotDisturbUntil ?? null;
  const [pending, setPending] = useState<{ until: string | null } | null>(null);
  const [made, setMade] = useState<{ key: DndKey; until: string | null } | null>(null);
  const [tick, setTick] = useState(0);
  const until = pending ? pending.until : stored;

  // The stored profile took the reply (or changed since): it is what shows now.
  useEffect(() => {
    setPending(null);
  }, [stored]);

  // The label turns to "Off" on its own once the pause has ended.
  useEffect(() => {
    const end = endTime(until);
    if (end === null) return;
    const wait = end - now().getTime();
    if (wait < 0) return;
    const timer = setTimeout(() => setTick((t) => t + 1), wait + 250);
    return () => clearTimeout(timer);
  }, [until, now]);

  return useMemo(() => {
    const at = now();
    const optionKey = timedOptionKey(until, at);
    const choice: DndKey | null =
      optionKey ?? (made && endTime(made.until) === endTime(until) ? made.key : null);
    const choose = async (key: DndKey) => {
      const option = dndOptions.find((o) => o.actionKey === key);
      if (!option) return;
      const end = option.ends(now());
      const next = end ? end.toISOString() : null;
      if (endTime(next) === endTime(until)) return;
      setPending({ until: next });
      setMade({ key, until: next });
      const result = await send({ do_not_disturb_until: next });
      if (result.success) notify.success(key === "off" ? "Do not disturb turned off" : "Do not disturb updated");
      else {
        setPending(null);
        setMade(null);
        notify.error(result.error);
      }
    };
    return { label: timedLabel(until, at), choice, choose };
    // tick re-reads the clock once the pause has ended.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [until, made, tick, notify, send, now]);
}
