// The call report: one pass over the period's calls into the figures, the
// buckets and every card's counts.
import { bucketIndex, type Bucket, type Range } from "./range";
import { isAnswered, isExternal, outcomeOf, talkSeconds, type Outcome, type RawCall } from "./outcome";

export type Counts = Record<string, number>;
export type Direction = "incoming" | "outgoing";
export const AI_HANDLER = "ai";

export interface HandlerCounts {
  answered: number;
  placed: number;
  talkSeconds: number;
  talkCalls: number;
}

export interface CallerCounts {
  number: string;
  calls: number;
  missed: number;
  last: number;
}

export interface CallReport {
  metrics: { total: number; answered: number; missed: number; hungUp: number; aiHandled: number; voicemail: number; avgTalkSeconds: number };
  buckets: Bucket[];
  days: Counts[];
  answerRate: number[];
  talkTime: number[];
  /** heat[hour][weekday], weekday 0 = Monday. */
  heat: number[][];
  breakdowns: {
    handlers: Map<string, HandlerCounts>;
    lines: Map<string, { calls: number; answered: number }>;
    /** Answered calls with talk, by band: under 1, 1–5, 5–15 and over 15 minutes. */
    lengths: Record<"all" | Direction, [number, number, number, number]>;
    channel: { pstn: number; whatsapp: number; internal: number };
    callers: Record<Direction, Map<string, CallerCounts>>;
    /** Missed incoming callers with no later outgoing call to them, by number. */
    missedCallers: Map<string, CallerCounts>;
  };
}

export const lengthBand = (seconds: number): 0 | 1 | 2 | 3 => (seconds < 60 ? 0 : seconds < 300 ? 1 : seconds < 900 ? 2 : 3);

const rounded = (n: number, d: number) => (d > 0 ? Math.round(n / d) : 0);

/** Monday-first weekday of a local time. */
export const weekdayOf = (t: number) => (new Date(t).getDay() + 6) % 7;

/** A call report built from calls handed over in slices, so a long period can be tallied between the page's other work. */
export interface CallTally {
  /** Tallies calls[from, to). */
  add(calls: readonly RawCall[], from?: number, to?: number): void;
  finish(): CallReport;
}

/**
 * @param latestCallBack the latest outgoing call to each number among all
 *   stored calls, so a direction rule cannot hide that someone rang back.
 */
export function buildCallReport(calls: readonly RawCall[], range: Range, buckets: Bucket[], latestCallBack: ReadonlyMap<string, number> = new Map()): CallReport {
  const tally = callTally(range, buckets, latestCallBack);
  tally.add(calls);
  return tally.finish();
}

/** The tally behind `buildCallReport`, for callers that hand the calls over in slices. */
export function callTally(range: Range, buckets: Bucket[], latestCallBack: ReadonlyMap<string, number> = new Map()): CallTally {
  const days: Counts[] = buckets.map(() => ({}));
  const bucketTalk = buckets.map(() => ({ seconds: 0, calls: 0 }));
  const heat = Array.from({ length: 24 }, () => [0, 0, 0, 0, 0, 0, 0]);
  const metrics = { total: 0, answered: 0, missed: 0, hungUp: 0, aiHandled: 0, voicemail: 0, avgTalkSeconds: 0 };
  let talkSum = 0;
  let talkCount = 0;
  const handlers = new Map<string, HandlerCounts>();
  const lines = new Map<string, { calls: number; answered: number }>();
  const lengths: CallReport["breakdowns"]["lengths"] = { all: [0, 0, 0, 0], incoming: [0, 0, 0, 0], outgoing: [0, 0, 0, 0] };
  const channel = { pstn: 0, whatsapp: 0, internal: 0 };
  const callers: Record<Direction, Map<string, CallerCounts>> = { incoming: new Map(), outgoing: new Map() };
  const missedCallers = new Map<string, CallerCounts>();
  const handler = (id: string) => {
    let h = handlers.get(id);
    if (!h) handlers.set(id, (h = { answered: 0, placed: 0, talkSeconds: 0, talkCalls: 0 }));
    return h;
  };
  const tally = (map: Map<string, CallerCounts>, number: string, t: number, missed: boolean) => {
    const c = map.get(number) ?? { number, calls: 0, missed: 0, last: 0 };
    c.calls += 1;
    if (missed) c.missed += 1;
    c.last = Math.max(c.last, t);
    map.set(number, c);
  };

  const add = (calls: readonly RawCall[], from = 0, to = calls.length) => {
    for (let k = from; k < to; k++) {
      const call = calls[k]!;
      const t = call.created_at;
      const i = bucketIndex(buckets, t, range.to);
      if (i < 0) continue;
      const o: Outcome = outcomeOf(call);
      const direction: Direction = call.direction === "outgoing" ? "outgoing" : "incoming";
      const talk = talkSeconds(call, o);
      const answered = isAnswered(o);
      const counts = days[i]!;
      counts[o] = (counts[o] ?? 0) + 1;
      counts[direction] = (counts[direction] ?? 0) + 1;
      counts.total = (counts.total ?? 0) + 1;
      if (answered) counts.answered = (counts.answered ?? 0) + 1;
      if (talk > 0) {
        bucketTalk[i]!.seconds += talk;
        bucketTalk[i]!.calls += 1;
        talkSum += talk;
        talkCount += 1;
        const band = lengthBand(talk);
        lengths.all[band] += 1;
        lengths[direction][band] += 1;
      }
      metrics.total += 1;
      if (answered) metrics.answered += 1;
      if (o === "missed" || o === "voicemail") metrics.missed += 1;
      if (o === "hung_up") metrics.hungUp += 1;
      if (o === "ai") metrics.aiHandled += 1;
      if (o === "voicemail") metrics.voicemail += 1;
      const d = new Date(t);
      heat[d.getHours()]![weekdayOf(t)]! += 1;

      // Who handled it: a placed call is its teammate's; an incoming one the AI's or the teammate's who answered.
      const who = direction === "outgoing" ? (call.call_user_id ?? null) : o === "ai" ? AI_HANDLER : o === "teammate" ? (call.call_user_id ?? null) : null;
      if (who) {
        const h = handler(who);
        if (direction === "outgoing") h.placed += 1;
        else h.answered += 1;
        h.talkSeconds += talk;
        if (talk > 0) h.talkCalls += 1;
      }
      if (call.phone_number_id) {
        const line = lines.get(call.phone_number_id) ?? { calls: 0, answered: 0 };
        line.calls += 1;
        if (answered) line.answered += 1;
        lines.set(call.phone_number_id, line);
      }
      if (call.kind === "whatsapp") channel.whatsapp += 1;
      else if (call.kind === "internal") channel.internal += 1;
      else channel.pstn += 1;
      if (isExternal(call)) {
        const number = call.phone_e164!;
        const missed = o === "missed" || o === "voicemail";
        tally(callers[direction], number, t, missed);
        if (direction === "incoming" && missed && t > (latestCallBack.get(number) ?? -Infinity)) tally(missedCallers, number, t, true);
      }
    }
  };
  const finish = (): CallReport => {
    metrics.avgTalkSeconds = rounded(talkSum, talkCount);
    return {
      metrics,
      buckets,
      days,
      answerRate: days.map((c) => rounded((c.answered ?? 0) * 100, c.total ?? 0)),
      talkTime: bucketTalk.map((b) => rounded(b.seconds, b.calls)),
      heat,
      breakdowns: { handlers, lines, lengths, channel, callers, missedCallers },
    };
  };
  return { add, finish };
}

/** The latest outgoing call to each number. */
export function latestOutgoing(calls: readonly Pick<RawCall, "direction" | "phone_e164" | "created_at">[]): Map<string, number> {
  const map = new Map<string, number>();
  for (const c of calls) {
    if (c.direction !== "outgoing" || !c.phone_e164) continue;
    if (c.created_at > (map.get(c.phone_e164) ?? -Infinity)) map.set(c.phone_e164, c.created_at);
  }
  return map;
}
