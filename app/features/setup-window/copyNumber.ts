import { error as toastError, success as toastSuccess } from "../../ui/foundations/toastStore";

/** Copies the number in E.164 and says how it went. */
export function copyNumber(e164: string): void {
  const fail = () => void toastError("Could not copy. Select the number and copy it by hand.");
  const clipboard = typeof navigator !== "undefined" ? navigator.clipboard : undefined;
  if (!clipboard) return fail();
  clipboard.writeText(e164).then(() => void toastSuccess("Number copied"), fail);
}
