/** The one toast the page shows; a new toast replaces the shown one at once. */
export type ToastTone = "success" | "error";

export interface ToastEntry {
  id: number;
  tone: ToastTone;
  message: string;
  /** Classes placing the toast's strip; centred across the page when absent. */
  position?: string;
}

type Listener = () => void;

let current: ToastEntry | null = null;
let nextId = 1;
const listeners = new Set<Listener>();

const emit = () => listeners.forEach((l) => l());

function show(tone: ToastTone, message: string, position?: string): ToastEntry {
  current = { id: nextId++, tone, message, position };
  emit();
  return current;
}

export const success = (message: string, position?: string) => show("success", message, position);
export const error = (message: string, position?: string) => show("error", message, position);

export function currentToast(): ToastEntry | null {
  return current;
}

/** Removes the entry when it is still the shown one (a replaced toast's timer must not hide its successor). */
export function dismissToast(id: number): void {
  if (current?.id !== id) return;
  current = null;
  emit();
}

export function subscribeToasts(listener: Listener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export interface MutationResult {
  success: boolean;
  error?: string | null;
}

/** Shows a guarded mutation's outcome as a toast and answers whether it succeeded. */
export async function toastResult(result: Promise<MutationResult>, successMessage: string): Promise<boolean> {
  const outcome = await result;
  if (outcome.success) success(successMessage);
  else error(outcome.error || "Something went wrong");
  return outcome.success;
}
