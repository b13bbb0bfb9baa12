// The stored world of the analytics benchmark: the calls benchmark's 50,000
// calls and 20,000 texts spread over 13 months, on three lines, taken by five
// teammates and the AI receptionist.
import type { CallLog } from "../../app/lib/db";
import { call, CALLS, iso, TEXTS } from "../calls-history/world";

export { CALLS, TEXTS };
export const NOW = Date.now();
const SPAN_MS = 395 * 86_400_000;
export const LINES = ["pn-1", "pn-2", "pn-3"];
export const TEAMMATES = ["user-1", "user-2", "user-3", "user-4", "user-5"];

export function world() {
  const calls: CallLog[] = [];
  for (let i = 0; i < CALLS; i++) {
    const c = call(i, NOW - 60_000 - Math.floor((i * SPAN_MS) / CALLS));
    const user = TEAMMATES[i % TEAMMATES.length]!;
    calls.push({ ...c, phoneNumberId: LINES[i % 3]!, callUser: c.isAiHandled || c.missed ? null : { id: user, full_name: `Teammate ${user}` } });
  }
  const texts = [];
  for (let i = 0; i < TEXTS; i++) {
    const at = NOW - Math.floor((i * SPAN_MS) / TEXTS);
    const out = i % 2 === 1;
    texts.push({
      id: `sms-${i}`,
      phone_number_id: LINES[i % 3],
      direction: out ? "outbound" : "inbound",
      sender: out ? (i % 5 === 1 ? "ai" : "user") : "contact",
      user_id: out ? TEAMMATES[i % TEAMMATES.length] : null,
      from_e164: "+14150000000",
      to_e164: "+14150000001",
      body: `Text ${i}`,
      status: out ? "delivered" : "received",
      created_at: iso(at),
      updated_at: iso(at),
    });
  }
  return { calls, texts };
}
