// Links in message text. Only secure web addresses become links: "https://"
// as written, "www." and bare domains with "https://" put in front. A plain
// "http://" address stays text, so a message cannot send the user to an
// unencrypted page by a click; other schemes are never links.
import * as linkify from "linkifyjs";
import { LINK_TARGET, safeHref } from "../../../lib/links";

export type TextPart = { text: string; href?: undefined } | { text: string; href: string };

/** The endings a bare domain may have to count as a link. */
const BARE_ENDINGS = new Set(["com", "net", "org", "io", "co", "dev", "app", "uk", "gh", "ai"]);

export { LINK_TARGET, safeHref };

function hostOf(value: string): string {
  return value.replace(/^[a-z]+:\/\//i, "").split(/[/?#:]/)[0]!.toLowerCase();
}

function linkFor(value: string): string | null {
  if (/^https:\/\//i.test(value)) return safeHref(value);
  if (/^[a-z][a-z0-9+.-]*:/i.test(value)) return null;
  const host = hostOf(value);
  const bare = !/^www\./i.test(value);
  if (bare && !BARE_ENDINGS.has(host.split(".").pop() ?? "")) return null;
  return safeHref(`https://${value}`);
}

/**
 * An address never holds "<", ">" or a double quote (they are not URL
 * characters), so a link ends at the first of them: each run between them is
 * searched on its own and the characters themselves stay text.
 */
const LINK_STOPS = /([<>"])/;

/** Splits a body into text and link parts, in order. */
export function linkParts(body: string): TextPart[] {
  const parts: TextPart[] = [];
  const push = (text: string) => {
    if (text === "") return;
    const last = parts[parts.length - 1];
    if (last && last.href === undefined) last.text += text;
    else parts.push({ text });
  };
  for (const run of body.split(LINK_STOPS)) {
    let at = 0;
    for (const match of linkify.find(run)) {
      if (match.type !== "url") continue;
      const href = linkFor(match.value);
      if (!href) continue;
      push(run.slice(at, match.start));
      parts.push({ text: match.value, href });
      at = match.end;
    }
    push(run.slice(at));
  }
  return parts;
}

/**
 * The address a picture, clip or video of message data may load from: web
 * addresses only (the page's own mixed-content rules still apply). Unlike a
 * link it opens nothing, so plain http is allowed here.
 */
export function mediaSrc(raw: string | null | undefined): string | null {
  if (typeof raw !== "string") return null;
  try {
    const url = new URL(raw.trim());
    return (url.protocol === "https:" || url.protocol === "http:") && url.hostname !== "" ? url.href : null;
  } catch {
    return null;
  }
}
