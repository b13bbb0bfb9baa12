// The duration lists the step settings choose from.
export const RING_FOR = [15, 20, 30, 45, 60].map((s) => ({ key: String(s), label: s === 60 ? "1 minute" : `${s} seconds` }));
export const KEYPRESS_WAIT = [3, 5, 10, 15, 20].map((s) => ({ key: String(s), label: `${s} seconds` }));
export const PROMPT_PLAYS = [1, 2, 3, 5].map((n) => ({ key: String(n), label: n === 1 ? "Once" : `${n} times` }));
export const JOINS_AFTER = [
  { key: "default", label: "5s" },
  ...[10, 15, 20, 30, 45].map((s) => ({ key: String(s), label: `${s}s` })),
  { key: "60", label: "1 min" },
];
export const OWN_RING_TIME = [{ key: "default", label: "Default" }, ...[15, 20, 30, 45].map((s) => ({ key: String(s), label: `${s} seconds` })), { key: "60", label: "1 minute" }];

/** A stored whole number as a list key, else the default's. */
export const keyOf = (value: unknown, fallback: number): string => String(typeof value === "number" && Number.isInteger(value) ? value : fallback);
/** A stored play count below 1 shows as once. */
export const playsKey = (value: unknown): string => String(Math.max(1, typeof value === "number" && Number.isInteger(value) ? value : 3));
export const timeKey = (seconds: number | null) => (seconds === null ? "default" : String(seconds));
export const timeOfKey = (key: string): number | null => (key === "default" ? null : Number(key));
