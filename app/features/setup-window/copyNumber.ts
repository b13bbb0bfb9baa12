import { copyAndSay } from "../../ui/foundations/clipboard";

/** Copies the number in E.164 and says how it went. */
export function copyNumber(e164: string): void {
  void copyAndSay(e164, { copied: "Number copied", refused: "Could not copy. Select the number and copy it by hand." });
}
