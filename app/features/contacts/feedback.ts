import { apiErrorMessage } from "../../lib/api";
import { error, success } from "../../ui/foundations/toastStore";

/** One error toast: the service's text, else the screen's own. */
export function failureToast(cause: unknown, fallback: string): void {
  error(apiErrorMessage(cause) ?? fallback);
}

export const successToast = (message: string) => success(message);

/** Runs a write; a failure ends in one toast and answers false. */
export async function attempt(run: () => Promise<unknown>, fallback: string, done?: string): Promise<boolean> {
  try {
    await run();
  } catch (cause) {
    failureToast(cause, fallback);
    return false;
  }
  if (done) successToast(done);
  return true;
}
