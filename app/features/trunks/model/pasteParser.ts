// What the add-numbers box understood: each pasted piece as a number ready
// to send, one already on a trunk, or text that is not a phone number.
import { toE164 } from "../../../lib/phone/phoneNumbers";

export type PastedState = "ready" | "taken" | "invalid";

export interface PastedLine {
  key: string;
  /** The piece as typed, trimmed. */
  input: string;
  state: PastedState;
  e164: string | null;
  /** For a taken number: the trunk it is on, or null when that trunk is not known here. */
  trunkName: string | null;
}

/** At most this many numbers go to the service at once. */
export const MAX_NUMBERS_AT_ONCE = 100;

export interface TakenNumbers {
  /** The trunk id a number (E.164) is already on. */
  trunkOf(e164: string): string | undefined;
  trunkName(trunkId: string): string | undefined;
}

const SEPARATORS = /[\r\n,;\t]+/;

// Each change re-reads the whole text; pieces already read keep their answer.
const readCache = new Map<string, string | null>();
const CACHE_LIMIT = 5000;

function readNumber(input: string, userRegion: string | null): string | null {
  const key = `${userRegion ?? ""}|${input}`;
  const known = readCache.get(key);
  if (known !== undefined) return known;
  if (readCache.size >= CACHE_LIMIT) readCache.clear();
  const e164 = toE164(input, { userRegion });
  readCache.set(key, e164);
  return e164;
}

/**
 * Splits at line breaks, commas, semicolons and tabs, reads each piece as a
 * number in the user's region and drops a number already listed earlier.
 */
export function parsePastedNumbers(text: string, taken: TakenNumbers, userRegion: string | null): PastedLine[] {
  const lines: PastedLine[] = [];
  const seen = new Set<string>();
  let index = 0;
  for (const raw of text.split(SEPARATORS)) {
    const input = raw.trim();
    if (input === "") continue;
    const key = `${index++}:${input}`;
    const e164 = readNumber(input, userRegion);
    if (e164 === null) {
      lines.push({ key, input, state: "invalid", e164: null, trunkName: null });
      continue;
    }
    if (seen.has(e164)) continue;
    seen.add(e164);
    const trunkId = taken.trunkOf(e164);
    if (trunkId !== undefined) lines.push({ key, input, state: "taken", e164, trunkName: taken.trunkName(trunkId) ?? null });
    else lines.push({ key, input, state: "ready", e164, trunkName: null });
  }
  return lines;
}

/** The numbers to send: only the ready ones. */
export const readyNumbers = (lines: readonly PastedLine[]): string[] => lines.filter((l) => l.state === "ready").map((l) => l.e164!);

/** What a line says beside its tag. */
export function pastedLineText(line: PastedLine): string {
  switch (line.state) {
    case "ready":
      return "Ready";
    case "invalid":
      return "Not a phone number";
    case "taken":
      return `Already on ${line.trunkName ?? "another trunk"}`;
  }
}

/** The add button's label, and the limit text when too many are ready. */
export function addNumbersButton(readyCount: number, sending: boolean): { label: string; overLimit: string | null; enabled: boolean } {
  const overLimit = readyCount > MAX_NUMBERS_AT_ONCE ? `That is ${readyCount} numbers. Add at most ${MAX_NUMBERS_AT_ONCE} at a time.` : null;
  const label = sending ? "Adding…" : readyCount === 0 ? "Add numbers" : `Add ${readyCount} ${readyCount === 1 ? "number" : "numbers"}`;
  return { label, overLimit, enabled: !sending && readyCount > 0 && overLimit === null };
}
