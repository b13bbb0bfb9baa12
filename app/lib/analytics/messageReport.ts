// The message report: texts per bucket by direction and sender, and what each teammate sent.
import { bucketIndex, type Bucket, type Range } from "./range";
import type { Counts } from "./callReport";

export interface RawMessage {
  direction: string;
  sender: string;
  user_id?: string | null;
  created_at: number;
}

export interface MessageReport {
  total: number;
  days: Counts[];
  sentBy: Map<string, number>;
}

export function buildMessageReport(messages: readonly RawMessage[], range: Range, buckets: Bucket[]): MessageReport {
  const days: Counts[] = buckets.map(() => ({}));
  const sentBy = new Map<string, number>();
  let total = 0;
  for (const m of messages) {
    const i = bucketIndex(buckets, m.created_at, range.to);
    if (i < 0) continue;
    total += 1;
    const c = days[i]!;
    c[m.direction] = (c[m.direction] ?? 0) + 1;
    c[m.sender] = (c[m.sender] ?? 0) + 1;
    if (m.sender === "user" && m.user_id) sentBy.set(m.user_id, (sentBy.get(m.user_id) ?? 0) + 1);
  }
  return { total, days, sentBy };
}
