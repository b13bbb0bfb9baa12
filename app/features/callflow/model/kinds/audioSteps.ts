// Steps that play a sound first: Play, End call, Phone menu, Dial by extension.
// Their audio source, voice, message and the sound's name, address and length
// live only in the canvas; the service gets the sound's id.
import { intOf, isFields, known, textOf, type Fields } from "../fields";
import { NEXT, type Branch, type StepData } from "../stepData";
import { only, target, type StepKind } from "./kind";

/** Menu keys in keypad order: the order a rebuilt menu lists its options in. */
export const MENU_KEY_ORDER = "123456789*0#";

export interface MenuKey {
  digit: string;
  label: string;
}

const optionLabel = (digit: string) => `Option ${digit}`;

/** The menu's keys: one per digit, in stored order; a menu that never had keys has option 1. */
export function menuKeys(data: StepData): MenuKey[] {
  if (!Array.isArray(data.keys)) return [{ digit: "1", label: optionLabel("1") }];
  const seen = new Set<string>();
  const keys: MenuKey[] = [];
  for (const entry of data.keys) {
    if (!isFields(entry)) continue;
    const digit = entry.digit;
    if (typeof digit !== "string" || digit.length !== 1 || !MENU_KEY_ORDER.includes(digit) || seen.has(digit)) continue;
    seen.add(digit);
    keys.push({ digit, label: typeof entry.label === "string" ? entry.label : optionLabel(digit) });
  }
  return keys;
}

const menuBranches = (data: StepData): Branch[] =>
  menuKeys(data).map((k) => ({ key: k.digit, label: `${k.digit}. ${k.label.trim() || optionLabel(k.digit)}` }));

const delayOf = (data: StepData) => intOf(data.delayMs) ?? 0;

/** A keypad mapping's digits in keypad order, with the steps they lead to. */
function mappingOf(value: unknown): Array<[string, string]> {
  if (!isFields(value)) return [];
  return Object.entries(value)
    .filter((e): e is [string, string] => e[0].length === 1 && MENU_KEY_ORDER.includes(e[0]) && typeof e[1] === "string" && e[1] !== "")
    .sort((a, b) => MENU_KEY_ORDER.indexOf(a[0]) - MENU_KEY_ORDER.indexOf(b[0]));
}

const promptFields = (c: Fields) => ({
  soundId: textOf(c.prompt_sound_id),
  delayMs: intOf(c.delay_ms),
  timeoutSeconds: intOf(c.timeout_seconds),
  maxRetries: intOf(c.max_retries),
});

export const play: StepKind = {
  type: "play",
  title: "Play",
  panelTitle: "Play message",
  subtitle: "Play a message to the caller.",
  tone: "orange",
  stepType: "play_audio",
  branches: () => only(NEXT),
  compile(data, targets) {
    const soundId = textOf(data.soundId);
    if (!soundId) return null;
    return { sound_id: soundId, delay_ms: delayOf(data), next_node_id: target(targets, NEXT) };
  },
  readBack: (c) => ({
    data: known({ kind: "play" }, { soundId: textOf(c.sound_id), delayMs: intOf(c.delay_ms) }) as StepData,
    branches: known({}, { [NEXT]: textOf(c.next_node_id) }) as Record<string, string>,
  }),
};

export const endCall: StepKind = {
  type: "end_call",
  title: "End call",
  subtitle: "End the current call",
  tone: "red",
  stepType: "end_call",
  branches: () => [],
  compile: (data) => ({ unavailable_sound_id: textOf(data.soundId) }),
  readBack: (c) => ({ data: known({ kind: "end_call" }, { soundId: textOf(c.unavailable_sound_id) }) as StepData, branches: {} }),
};

export const phoneMenu: StepKind = {
  type: "phone_menu",
  title: "Phone menu",
  subtitle: "Route callers by keypad",
  tone: "purple",
  stepType: "dtmf_router",
  branches: menuBranches,
  compile(data, targets) {
    const soundId = textOf(data.soundId);
    if (!soundId) return null;
    // Only keys that reach a compiled step; option labels stay in the canvas.
    const mappings: Record<string, string> = {};
    for (const { digit } of menuKeys(data)) {
      const to = target(targets, digit);
      if (to) mappings[digit] = to;
    }
    return {
      prompt_sound_id: soundId,
      delay_ms: delayOf(data),
      timeout_seconds: intOf(data.timeoutSeconds) ?? 10,
      max_retries: intOf(data.maxRetries) ?? 3,
      mappings,
    };
  },
  readBack(c) {
    const mapping = mappingOf(c.mappings);
    return {
      data: known({ kind: "phone_menu", keys: mapping.map(([digit]) => ({ digit, label: optionLabel(digit) })) }, promptFields(c)) as StepData,
      branches: Object.fromEntries(mapping),
    };
  },
};

export const dialByExtension: StepKind = {
  type: "dial_by_extension",
  title: "Dial by extension",
  subtitle: "Route callers by extension",
  tone: "purple",
  stepType: "dial_by_extension",
  branches: () => [
    { key: "no_match", label: "If no match" },
    { key: "no_answer", label: "If no answer" },
  ],
  compile(data, targets) {
    const soundId = textOf(data.soundId);
    if (!soundId) return null;
    return {
      prompt_sound_id: soundId,
      delay_ms: delayOf(data),
      timeout_seconds: intOf(data.timeoutSeconds) ?? 10,
      max_retries: intOf(data.maxRetries) ?? 3,
      ring_timeout_seconds: intOf(data.ringTimeoutSeconds) ?? 20,
      no_match_node_id: target(targets, "no_match"),
      no_answer_node_id: target(targets, "no_answer"),
    };
  },
  readBack: (c) => ({
    data: known({ kind: "dial_by_extension" }, { ...promptFields(c), ringTimeoutSeconds: intOf(c.ring_timeout_seconds) }) as StepData,
    branches: known({}, { no_match: textOf(c.no_match_node_id), no_answer: textOf(c.no_answer_node_id) }) as Record<string, string>,
  }),
};
