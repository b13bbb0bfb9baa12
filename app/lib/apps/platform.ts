// Which phone a browser runs on, for the pages that point to the phone apps.

export type PhonePlatform = "iphone" | "android";

/** The phone a user agent belongs to, or null on anything else. */
export function phonePlatform(userAgent: string): PhonePlatform | null {
  if (/iPhone|iPad|iPod/.test(userAgent)) return "iphone";
  if (/Android/.test(userAgent)) return "android";
  return null;
}
