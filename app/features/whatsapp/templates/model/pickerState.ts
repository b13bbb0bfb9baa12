// What the picker shows while the local list and the service's answer arrive.
export type PickerState = "loading" | "failed" | "empty" | "list";

export function pickerState({ loaded, count, fetching, failed }: { loaded: boolean; count: number; fetching: boolean; failed: boolean }): PickerState {
  if (!loaded || (count === 0 && fetching)) return "loading";
  if (count === 0 && failed) return "failed";
  return count === 0 ? "empty" : "list";
}
