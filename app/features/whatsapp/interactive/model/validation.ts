// Whether a question may go (the first failing rule's text), the hint when
// it may, and the trimmed message the send carries.
import { codePointLength } from "./codePoints";
import { bodyLimit, LIMITS, type QuestionDraft } from "./draft";

const blank = (v: string) => v.trim() === "";
const over = (v: string, limit: number) => codePointLength(v) > limit;
const WEB_ADDRESS = /^https?:\/\/\S*\.\S/;

export function questionProblem(draft: QuestionDraft): string | null {
  if (blank(draft.body)) return "Write the message";
  if (over(draft.body, bodyLimit(draft.kind))) return "The message is too long";
  if (over(draft.header, LIMITS.header) || over(draft.footer, LIMITS.footer)) return "The header or footer is too long";
  if (draft.kind === "buttons") {
    const answers = draft.buttons.map((b) => b.trim()).filter((b) => b !== "");
    if (answers.length === 0) return "Add at least one answer";
    if (answers.some((a) => over(a, LIMITS.buttonTitle))) return "An answer is too long";
    if (new Set(answers).size !== answers.length) return "Two answers say the same thing";
  } else if (draft.kind === "list") {
    if (blank(draft.listButton)) return "Name the menu button";
    if (!draft.sections.some((s) => s.options.some((o) => !blank(o.title)))) return "Add at least one option";
    if (draft.sections.length >= 2 && draft.sections.some((s) => blank(s.title))) return "Each section needs a title once there are two";
  } else {
    if (blank(draft.linkText)) return "Name the button";
    if (!WEB_ADDRESS.test(draft.url.trim())) return "Add a web address";
  }
  return null;
}

export const QUESTION_HINTS = {
  buttons: "Their tap comes back as a message.",
  list: "Their pick comes back as a message.",
  link: "Opens in their browser. Nothing comes back.",
} as const;

const optional = (value: string) => {
  const trimmed = value.trim();
  return trimmed === "" ? undefined : trimmed;
};

/** The "message" of the WhatsApp send, every text trimmed and blank optional parts left out. */
export function questionPayload(draft: QuestionDraft): Record<string, unknown> {
  const common = { body: draft.body.trim(), ...(optional(draft.header) ? { header: optional(draft.header) } : {}), ...(optional(draft.footer) ? { footer: optional(draft.footer) } : {}) };
  if (draft.kind === "buttons") return { kind: "buttons", ...common, buttons: draft.buttons.map((b) => b.trim()).filter((b) => b !== "") };
  if (draft.kind === "list") {
    const sections = draft.sections
      .map((s) => ({
        ...(optional(s.title) ? { title: optional(s.title) } : {}),
        rows: s.options.filter((o) => !blank(o.title)).map((o) => ({ title: o.title.trim(), ...(optional(o.description) ? { description: optional(o.description) } : {}) })),
      }))
      .filter((s) => s.rows.length > 0);
    return { kind: "list", ...common, button: draft.listButton.trim(), sections };
  }
  return { kind: "link", ...common, button: draft.linkText.trim(), url: draft.url.trim() };
}
