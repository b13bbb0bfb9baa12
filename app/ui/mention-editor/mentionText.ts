// The mention editor's text form and back: paragraphs joined by a line
// break, hard breaks as line breaks, each chip written "@[user:{id}]".
import type { JSONContent } from "@tiptap/react";
import { splitTokens, userToken } from "../../lib/mentions/tokens";

export interface MentionPerson {
  id: string;
  name: string;
  photoUrl?: string | null;
}

export const PICKER_LIMIT = 8;

/** The people offered for a typed query: name contains it (any case), first eight. */
export function matchPeople(people: readonly MentionPerson[], query: string): MentionPerson[] {
  const q = query.toLowerCase();
  return people.filter((p) => p.name.toLowerCase().includes(q)).slice(0, PICKER_LIMIT);
}

function inlineText(nodes: readonly JSONContent[] | undefined): string {
  let out = "";
  for (const node of nodes ?? []) {
    if (node.type === "text") out += node.text ?? "";
    else if (node.type === "hardBreak") out += "\n";
    else if (node.type === "mention") out += node.attrs?.id ? userToken(String(node.attrs.id)) : "";
    else out += inlineText(node.content);
  }
  return out;
}

/** The editor document as text with mention tokens. */
export function docToText(doc: JSONContent): string {
  return (doc.content ?? []).map((block) => inlineText(block.content)).join("\n");
}

/**
 * A document rebuilt from text: line breaks become hard breaks in one
 * paragraph and tokens of people the editor knows become chips again; a
 * token for someone unknown stays as typed text.
 */
export function textToDoc(text: string, people: readonly MentionPerson[]): JSONContent {
  const content: JSONContent[] = [];
  const lines = text.split("\n");
  lines.forEach((line, index) => {
    if (index > 0) content.push({ type: "hardBreak" });
    for (const part of splitTokens(line)) {
      if (part.kind === "text") {
        content.push({ type: "text", text: part.text });
        continue;
      }
      const person = part.token === "user" ? people.find((p) => p.id.toLowerCase() === part.id) : undefined;
      if (person) content.push({ type: "mention", attrs: { id: person.id, label: person.name } });
      else content.push({ type: "text", text: part.raw });
    }
  });
  return { type: "doc", content: [content.length ? { type: "paragraph", content } : { type: "paragraph" }] };
}
