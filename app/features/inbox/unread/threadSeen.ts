// Open threads keep themselves read: the seen time found on opening is kept
// for the "new" divider, and the key's time moves forward while the thread is
// on screen and someone is looking at the page.
import { useEffect, useMemo, useState } from "react";
import { usePageAttention } from "../../../lib/attention";
import { markSeen, readSeen } from "./seen";

/**
 * What the seen rules read of a thread entry (a thread's own entries fit as
 * they are): its time, whether it is an activity row, its direction.
 */
export interface SeenEntry {
  /** Milliseconds, or an ISO time text. */
  createdAt: number | string | null | undefined;
  kind?: string;
  direction?: string;
  /** Comments still on their way never count. */
  pending?: boolean;
}

const ms = (v: number | string | null | undefined) => (typeof v === "number" ? v : typeof v === "string" ? Date.parse(v) : Number.NaN);

/** The newest time among the entries that count: never activity rows or pending ones; only incoming ones when asked. */
export function newestEntryTime(entries: readonly SeenEntry[], onlyIncoming: boolean): number {
  let newest = 0;
  for (const e of entries) {
    if (e.kind === "activity" || e.pending || (onlyIncoming && e.direction !== "incoming")) continue;
    const t = ms(e.createdAt);
    if (Number.isFinite(t) && t > newest) newest = t;
  }
  return newest;
}

/** Reads the key's seen time once per key; null until read (and when there is none). */
function useOpeningSeen(key: string | null): { seen: number | null; read: boolean } {
  const [state, setState] = useState<{ key: string | null; seen: number | null }>({ key: null, seen: null });
  useEffect(() => {
    if (!key) return;
    let live = true;
    void readSeen(key).then((seen) => {
      if (live) setState({ key, seen });
    });
    return () => {
      live = false;
    };
  }, [key]);
  const read = key !== null && state.key === key;
  return { seen: read ? state.seen : null, read };
}

/** Marks up to `time` once the opening read is done, whenever someone is looking. */
function useMarkWhileLooking(key: string | null, read: boolean, time: number) {
  const attention = usePageAttention();
  useEffect(() => {
    if (key && read && attention && time > 0) void markSeen(key, time);
  }, [key, read, attention, time]);
}

/**
 * A phone thread (keyed by the contact's number, on every workspace number
 * alike): seen up to the newest entry it drew, of either direction. Not up to
 * "now" and not up to the conversation's latest item: an item the service
 * took earlier but that reaches this page later has not been seen.
 */
export function usePhoneThreadSeen({ contact, entries }: { contact: string | null; entries: readonly SeenEntry[] }): number | null {
  const { seen, read } = useOpeningSeen(contact);
  const time = useMemo(() => newestEntryTime(entries, false), [entries]);
  useMarkWhileLooking(contact, read, time);
  return seen;
}

/** A WhatsApp or team thread (keyed by its conversation id). */
export function useMessageThreadSeen(key: string | null, entries: readonly SeenEntry[]): number | null {
  const { seen, read } = useOpeningSeen(key);
  const time = useMemo(() => newestEntryTime(entries, true), [entries]);
  useMarkWhileLooking(key, read, time);
  return seen;
}
