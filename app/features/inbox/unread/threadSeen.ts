// Open threads keep themselves read: the seen time found on opening is kept
// for the "new" divider, and the key's time moves forward while the thread is
// on screen and someone is looking at the page.
import { useEffect, useMemo, useState } from "react";
import { Q, type Model } from "@nozbe/watermelondb";
import { database, useObservableRecords } from "../../../lib/db";
import { usePageAttention } from "../../../lib/attention";
import { markSeen, readSeen } from "./seen";

export interface SeenEntry {
  /** Milliseconds, or an ISO time text. */
  createdAt: number | string | null | undefined;
  /** Activity rows (events) never count. */
  activity?: boolean;
  /** For WhatsApp and team threads only incoming entries count. */
  incoming?: boolean;
}

const ms = (v: number | string | null | undefined) => (typeof v === "number" ? v : typeof v === "string" ? Date.parse(v) : Number.NaN);

export function newestEntryTime(entries: readonly SeenEntry[], onlyIncoming: boolean): number {
  let newest = 0;
  for (const e of entries) {
    if (e.activity || (onlyIncoming && !e.incoming)) continue;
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

export function usePhoneThreadSeen({ contact, numberId, entries }: { contact: string | null; numberId?: string | null; entries: readonly SeenEntry[] }): number | null {
  const { seen, read } = useOpeningSeen(contact);
  const key = contact ? `phone-thread:${contact}:${numberId ?? ""}` : null;
  const conversations = useObservableRecords<Model>(key, () =>
    database
      .get<Model>("conversations")
      .query(Q.where("kind", "phone"), Q.where("contact_e164", contact!), ...(numberId ? [Q.where("phone_number_id", numberId)] : []))
      .observeWithColumns(["last_item_at"]),
  ).records;
  const time = useMemo(() => {
    let newest = newestEntryTime(entries, false);
    for (const c of conversations) {
      const t = Date.parse(c._getRaw("last_item_at") as string);
      if (Number.isFinite(t) && t > newest) newest = t;
    }
    return newest;
  }, [entries, conversations]);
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

/** A comment thread under a call or text: marked once its comments loaded. */
export function useCommentThreadSeen(parentId: string | null, comments: readonly { createdAt: number | string | null; pending?: boolean }[], loaded: boolean): void {
  const attention = usePageAttention();
  const time = useMemo(() => newestEntryTime(comments.filter((c) => !c.pending), false), [comments]);
  useEffect(() => {
    if (parentId && loaded && attention && time > 0) void markSeen(`comments:${parentId}`, time);
  }, [parentId, loaded, attention, time]);
}
