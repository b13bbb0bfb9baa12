// The instructions editor's text form and back: blocks joined by "\n", line
// breaks as "\n", each action chip written as its token.
import type { JSONContent } from "@tiptap/react";
import { splitTokens } from "../../../lib/mentions/tokens";
import { actionToken } from "./actions";

export const ACTION_NODE = "actionChip";

function inlineText(nodes: readonly JSONContent[] | undefined): string {
  let out = "";
  for (const node of nodes ?? []) {
    if (node.type === "text") out += node.text ?? "";
    else if (node.type === "hardBreak") out += "\n";
    else if (node.type === ACTION_NODE) out += node.attrs?.id ? actionToken(String(node.attrs.id)) : "";
    else out += inlineText(node.content);
  }
  return out;
}

export function instructionsFromDoc(doc: JSONContent): string {
  return (doc.content ?? []).map((block) => inlineText(block.content)).join("\n");
}

/**
 * One paragraph: newlines become line breaks, each token of a known action a
 * chip, and tokens of actions that no longer exist are dropped. Text that
 * looks like a token without holding an id stays as typed.
 */
export function docFromInstructions(text: string, actionIds: readonly string[]): JSONContent {
  const known = new Set(actionIds.map((id) => id.toLowerCase()));
  const content: JSONContent[] = [];
  text.split("\n").forEach((line, index) => {
    if (index > 0) content.push({ type: "hardBreak" });
    for (const part of splitTokens(line)) {
      if (part.kind === "text") content.push({ type: "text", text: part.text });
      else if (part.token === "action" && known.has(part.id)) content.push({ type: ACTION_NODE, attrs: { id: part.id } });
      else if (part.token !== "action") content.push({ type: "text", text: part.raw });
    }
  });
  // Neighbouring text runs join, as the editor would hold them.
  const merged: JSONContent[] = [];
  for (const node of content) {
    const last = merged.at(-1);
    if (node.type === "text" && last?.type === "text") last.text = (last.text ?? "") + (node.text ?? "");
    else merged.push(node);
  }
  const inline = merged.filter((n) => n.type !== "text" || (n.text ?? "") !== "");
  return { type: "doc", content: [inline.length ? { type: "paragraph", content: inline } : { type: "paragraph" }] };
}
