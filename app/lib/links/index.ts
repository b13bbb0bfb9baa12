// Links in text from outside (messages, the assistant's answers): only
// secure web addresses may be opened, always in a new tab.

/** What every link from outside data opens with: a new tab that gets neither this page nor a referrer. */
export const LINK_TARGET = { target: "_blank", rel: "noopener noreferrer" } as const;

/** The https address a link may open, or null when it may not be opened. */
export function safeHref(raw: string | null | undefined): string | null {
  if (typeof raw !== "string") return null;
  const value = raw.trim();
  if (value === "") return null;
  if (/^https:\/\//i.test(value)) {
    try {
      const url = new URL(value);
      return url.protocol === "https:" && url.hostname !== "" ? url.href : null;
    } catch {
      return null;
    }
  }
  return null;
}
