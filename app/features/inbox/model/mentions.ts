// Mention tokens inside comment bodies: "@[user:<uuid>]".

const TOKEN = /@\[user:([0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12})\]/g;

export type BodyPart = { kind: "text"; text: string } | { kind: "mention"; userId: string; raw: string };

/** A body split into plain text and well-formed tokens; a malformed token stays text. Ids are lower-cased. */
export function splitMentions(body: string): BodyPart[] {
  const parts: BodyPart[] = [];
  let last = 0;
  for (const match of body.matchAll(TOKEN)) {
    const start = match.index ?? 0;
    if (start > last) parts.push({ kind: "text", text: body.slice(last, start) });
    parts.push({ kind: "mention", userId: match[1]!.toLowerCase(), raw: match[0] });
    last = start + match[0].length;
  }
  if (last < body.length) parts.push({ kind: "text", text: body.slice(last) });
  return parts;
}

/** The ids named by a comment's own mentions list, lower-cased, with the name it recorded. */
export function recordedMentionNames(mentions: unknown): Map<string, string> {
  const names = new Map<string, string>();
  if (!Array.isArray(mentions)) return names;
  for (const m of mentions) {
    if (typeof m !== "object" || m === null) continue;
    const { user_id: id, name } = m as Record<string, unknown>;
    if (typeof id === "string" && typeof name === "string" && name.trim() !== "") names.set(id.toLowerCase(), name.trim());
  }
  return names;
}

/** A body as plain text: the viewer's tokens read "@you", named ones "@{name}", unnamed ones stay raw. */
export function mentionText(body: string, options: { viewerId: string | null; names: (id: string) => string | null; recorded?: Map<string, string> }): string {
  const viewer = options.viewerId?.toLowerCase() ?? null;
  return splitMentions(body)
    .map((part) => {
      if (part.kind === "text") return part.text;
      if (viewer !== null && part.userId === viewer) return "@you";
      const name = options.names(part.userId) ?? options.recorded?.get(part.userId) ?? null;
      return name ? `@${name}` : part.raw;
    })
    .join("");
}
