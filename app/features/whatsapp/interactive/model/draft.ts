// A question being built: three kinds sharing one draft, so switching kind
// keeps what was typed for the others.
export type QuestionKind = "buttons" | "list" | "link";

export interface ListOption {
  title: string;
  description: string;
}

export interface ListSection {
  title: string;
  options: ListOption[];
}

export interface QuestionDraft {
  kind: QuestionKind;
  body: string;
  header: string;
  footer: string;
  buttons: string[];
  listButton: string;
  sections: ListSection[];
  linkText: string;
  url: string;
}

export const LIMITS = {
  body: 1024,
  listBody: 4096,
  header: 60,
  footer: 60,
  buttons: 3,
  buttonTitle: 20,
  listButton: 20,
  options: 10,
  optionTitle: 24,
  optionDescription: 72,
  sectionTitle: 24,
  linkText: 20,
} as const;

const emptyOption = (): ListOption => ({ title: "", description: "" });

export function freshDraft(kind: QuestionKind): QuestionDraft {
  return { kind, body: "", header: "", footer: "", buttons: ["", ""], listButton: "", sections: [{ title: "", options: [emptyOption(), emptyOption()] }], linkText: "", url: "" };
}

export const bodyLimit = (kind: QuestionKind) => (kind === "list" ? LIMITS.listBody : LIMITS.body);

export const optionCount = (draft: QuestionDraft) => draft.sections.reduce((n, s) => n + s.options.length, 0);

export const canAddAnswer = (draft: QuestionDraft) => draft.buttons.length < LIMITS.buttons;
export const canRemoveAnswer = (draft: QuestionDraft) => draft.buttons.length >= 2;
export const canAddOption = (draft: QuestionDraft) => optionCount(draft) < LIMITS.options;
export const canRemoveOption = (draft: QuestionDraft, section: number) => (draft.sections[section]?.options.length ?? 0) >= 2;
export const showsSectionTitle = (draft: QuestionDraft, section: number) => draft.sections.length >= 2 || (draft.sections[section]?.title ?? "") !== "";

export function addAnswer(draft: QuestionDraft): QuestionDraft {
  return canAddAnswer(draft) ? { ...draft, buttons: [...draft.buttons, ""] } : draft;
}

export function removeAnswer(draft: QuestionDraft, index: number): QuestionDraft {
  return canRemoveAnswer(draft) ? { ...draft, buttons: draft.buttons.filter((_, i) => i !== index) } : draft;
}

export function addOption(draft: QuestionDraft, section: number): QuestionDraft {
  if (!canAddOption(draft)) return draft;
  return { ...draft, sections: draft.sections.map((s, i) => (i === section ? { ...s, options: [...s.options, emptyOption()] } : s)) };
}

export function removeOption(draft: QuestionDraft, section: number, option: number): QuestionDraft {
  if (!canRemoveOption(draft, section)) return draft;
  return { ...draft, sections: draft.sections.map((s, i) => (i === section ? { ...s, options: s.options.filter((_, j) => j !== option) } : s)) };
}

export function addSection(draft: QuestionDraft): QuestionDraft {
  return canAddOption(draft) ? { ...draft, sections: [...draft.sections, { title: "", options: [emptyOption()] }] } : draft;
}
