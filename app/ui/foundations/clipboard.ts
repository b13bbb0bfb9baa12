import { error as toastError, success as toastSuccess } from "./toastStore";

/** Writes text to the clipboard; false when the page may not. */
export async function copyText(text: string): Promise<boolean> {
  try {
    if (!navigator.clipboard?.writeText) return false;
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    return false;
  }
}

/**
 * Copies text and says how it went: the `copied` toast (none when the screen shows it
 * itself) or the `refused` one. True when the text is on the clipboard.
 */
export async function copyAndSay(text: string, said: { copied?: string; refused: string }): Promise<boolean> {
  const copied = await copyText(text);
  if (!copied) toastError(said.refused);
  else if (said.copied) toastSuccess(said.copied);
  return copied;
}
