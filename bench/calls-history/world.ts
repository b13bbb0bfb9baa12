// The stored world of the calls benchmarks: 50,000 calls and 20,000 texts on
// one number, newest first, 90 s and 200 s apart.
import type { CallLog } from "../../app/lib/db";

export const CALLS = 50_000;
export const TEXTS = 20_000;
export const NUMBER = "pn-1";
export const NOW = Date.now();
export const iso = (ms: number) => new Date(ms).toISOString();
export const contact = (i: number) => `+1415${String(i % 9000).padStart(7, "0")}`;

export function call(i: number, at: number): CallLog {
  const missed = i % 10 === 3;
  return {
    id: `call-${i}`,
    phoneNumberId: NUMBER,
    direction: i % 3 === 0 ? "outgoing" : "incoming",
    time: "",
    createdAt: iso(at),
    duration: missed ? 0 : 30 + (i % 400),
    missed,
    outcome: null,
    phoneE164: contact(i),
    formattedNumber: contact(i),
    recordingUrl: missed ? null : `https://example.invalid/rec/${i}.wav`,
    isVoicemail: i % 17 === 5,
    isAiHandled: i % 11 === 7,
    summary: i % 4 === 0 ? `Summary of call ${i}: asked about the order and the delivery date.` : null,
    callUser: missed ? null : { id: "user-1", full_name: "Bench User" },
    kind: "pstn",
  };
}

export function world() {
  const calls: CallLog[] = [];
  for (let i = 0; i < CALLS; i++) calls.push(call(i, NOW - 60_000 - i * 90_000));
  const texts = [];
  for (let i = 0; i < TEXTS; i++) {
    const at = NOW - i * 200_000;
    texts.push({ id: `sms-${i}`, phone_number_id: NUMBER, direction: "inbound", sender: "contact", from_e164: contact(i), to_e164: "+14150000000", body: `Text ${i}`, status: "received", created_at: iso(at), updated_at: iso(at) });
  }
  return { calls, texts };
}
