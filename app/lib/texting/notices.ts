// What the composer and the number page say for a gated number.
import type { TextingGate } from "./gate";
import { registrationTexts } from "./registration";
import { composerStandingText, numberPageStandingText, standingAction } from "./senderIds";

export interface ComposerNotice {
  title: string;
  line: string;
  /** The button's label, for users who can file; null for none. */
  action: string | null;
  tab: "texting" | "sender-ids";
}

export function composerNotice(gate: TextingGate): ComposerNotice | null {
  const ask = gate.ask;
  if (!ask) return null;
  if (ask.rail === "registration") {
    const texts = registrationTexts(ask.status);
    return { title: "This number cannot text yet", line: texts.composer, action: texts.action, tab: "texting" };
  }
  const s = ask.standing;
  return {
    title: s.kind === "sending" ? `Sent as ${s.name} · one-way` : "This number cannot text yet",
    line: composerStandingText(s),
    action: s.kind === "sending" ? null : standingAction(s),
    tab: "sender-ids",
  };
}

export interface NumberPageRow {
  title: "Texting" | "Texting in the US";
  text: string;
  /** The button's label (users who can file); null for none. */
  action: string | null;
  tab: "texting" | "sender-ids";
  /** The approved sender IDs to choose from (sender-ID rail only). */
  menu: boolean;
}

/** The number page's texting row, or none without an ask. */
export function numberPageRow(gate: TextingGate, canFile: boolean, approvedCount: number): NumberPageRow | null {
  const ask = gate.ask;
  if (!ask) return null;
  if (ask.rail === "registration") {
    const texts = registrationTexts(ask.status);
    return { title: "Texting in the US", text: texts.numberPage, action: canFile ? (texts.action ?? "View") : null, tab: "texting", menu: false };
  }
  const menu = canFile && approvedCount > 0;
  return { title: "Texting", text: numberPageStandingText(ask.standing), action: canFile && !menu ? standingAction(ask.standing) : null, tab: "sender-ids", menu };
}
