// A comment body drawn for a viewer: tokens become "@you", "@{name}" chips, or stay raw.
import { splitTokens } from "../../lib/mentions/tokens";

export type MentionTone = "self" | "live" | "stale";

export type MentionPart = { kind: "text"; text: string } | { kind: "mention"; userId: string; label: string; tone: MentionTone };

export interface RecordedMention {
  user_id?: unknown;
  name?: unknown;
}

function recordedName(mentions: readonly unknown[], id: string): string | null {
  for (const entry of mentions) {
    const m = entry as RecordedMention | null;
    if (m && typeof m.user_id === "string" && m.user_id.toLowerCase() === id && typeof m.name === "string" && m.name.trim()) return m.name.trim();
  }
  return null;
}

/**
 * The parts of a body. A token for the viewer reads "@you"; one whose user
 * the roster knows reads "@{name}" (live); one known only from the comment's
 * own mentions list reads "@{name}" (stale); one nobody can name stays raw.
 */
export function mentionParts(
  body: string,
  mentions: readonly unknown[],
  roster: ReadonlyMap<string, string> | null,
  viewerId: string | null,
): MentionPart[] {
  const viewer = viewerId?.toLowerCase() ?? null;
  const out: MentionPart[] = [];
  const pushText = (text: string) => {
    const last = out.at(-1);
    if (last?.kind === "text") last.text += text;
    else out.push({ kind: "text", text });
  };
  for (const part of splitTokens(body)) {
    if (part.kind === "text" || part.token !== "user") {
      pushText(part.kind === "text" ? part.text : part.raw);
      continue;
    }
    if (viewer && part.id === viewer) {
      out.push({ kind: "mention", userId: part.id, label: "@you", tone: "self" });
      continue;
    }
    const live = roster?.get(part.id);
    if (live) {
      out.push({ kind: "mention", userId: part.id, label: `@${live}`, tone: "live" });
      continue;
    }
    const recorded = recordedName(mentions, part.id);
    if (recorded) out.push({ kind: "mention", userId: part.id, label: `@${recorded}`, tone: "stale" });
    else pushText(part.raw);
  }
  return out;
}

/** Roster names keyed by lower-cased id, for looking tokens up. */
export function rosterNames(roster: ReadonlyArray<{ id: string; name: string }>): Map<string, string> {
  return new Map(roster.map((p) => [p.id.toLowerCase(), p.name]));
}
