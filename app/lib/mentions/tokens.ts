// Inline tokens that comment and message bodies carry: "@[user:{uuid}]" and
// "@[action:{uuid}]". Only a well-formed UUID closes a token; anything else
// that starts the same way stays literal text.

const UUID = "[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}";
const TOKEN = new RegExp(`@\\[(user|action):(${UUID})\\]`, "g");

export type TokenKind = "user" | "action";

export type BodyPart =
  | { kind: "text"; text: string }
  | { kind: "token"; token: TokenKind; id: string; raw: string };

/** Splits a body into text runs and tokens; token ids come back in lower case. */
export function splitTokens(body: string): BodyPart[] {
  const parts: BodyPart[] = [];
  let last = 0;
  for (const match of body.matchAll(TOKEN)) {
    const start = match.index ?? 0;
    if (start > last) parts.push({ kind: "text", text: body.slice(last, start) });
    parts.push({ kind: "token", token: match[1] as TokenKind, id: match[2]!.toLowerCase(), raw: match[0] });
    last = start + match[0].length;
  }
  if (last < body.length) parts.push({ kind: "text", text: body.slice(last) });
  return parts;
}

/** The token that mentions a user. */
export const userToken = (id: string) => `@[user:${id}]`;

/** Lower-cased ids of the users a body mentions, in order, each once. */
export function mentionedUserIds(body: string): string[] {
  const ids: string[] = [];
  for (const part of splitTokens(body)) {
    if (part.kind === "token" && part.token === "user" && !ids.includes(part.id)) ids.push(part.id);
  }
  return ids;
}

/** A body as people read it: each user token written "@{name}" when a name is known, else left raw. */
export function bodyAsText(body: string, nameOf: (id: string) => string | null | undefined): string {
  return splitTokens(body)
    .map((part) => {
      if (part.kind === "text") return part.text;
      const name = part.token === "user" ? nameOf(part.id) : null;
      return name ? `@${name}` : part.raw;
    })
    .join("");
}
