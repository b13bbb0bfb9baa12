/** How many digits a verification code has. */
export const CODE_LENGTH = 6;

/**
 * What a pasted text puts into the code boxes: its digits only, and of those
 * the first six when there are at least six ("12-34-56" is "123456").
 */
export function codeFromPaste(pasted: string): string {
  return pasted.replace(/\D/g, "").slice(0, CODE_LENGTH);
}
