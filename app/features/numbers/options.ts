// The choices the number settings offer, with their labels.
import type { SelectOption } from "../../ui/foundations/Select";

export const STRATEGY_OPTIONS: SelectOption<string>[] = [
  { key: "sequential", label: "Sequential" },
  { key: "random", label: "Random" },
  { key: "simultaneous", label: "Simultaneous" },
];

export { callActionOptions, callActionFor } from "../../lib/numbers/callActions";

const seconds = (pairs: Array<[number, string]>) => pairs.map(([v, label]) => ({ key: String(v), label }));

export const STICKY_WINDOWS = seconds([
  [300, "5 minutes"],
  [600, "10 minutes"],
  [1800, "30 minutes"],
  [3600, "1 hour"],
  [7200, "2 hours"],
  [14400, "4 hours"],
  [28800, "8 hours"],
  [86400, "24 hours"],
]);
export const STICKY_RETRIES = seconds([
  [10, "10 seconds"],
  [15, "15 seconds"],
  [20, "20 seconds"],
  [30, "30 seconds"],
  [45, "45 seconds"],
  [60, "1 minute"],
]);
export const STICKY_FAILURES: SelectOption<string>[] = [
  { key: "fallthrough", label: "Fall through" },
  { key: "endcall", label: "End call" },
];

/** The option a stored value shows as: its own, else the list's first. */
export function shownOption<K extends string>(options: readonly SelectOption<K>[], stored: string | null): K {
  return (options.find((o) => o.key === stored) ?? options[0]!).key;
}
