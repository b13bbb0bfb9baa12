// The import wizard's steps and the texts that depend on its state.
import { fieldLabel, matchedCount, missingRequired, REQUIRED_FIELDS, type Mapping } from "./fields";
import type { Problem } from "./prepareRows";
import type { Sheet } from "./readSheet";

export type WizardStep = "choose" | "map" | "review" | "problems" | "done";
export type DuplicateRule = "skip" | "fill_blanks" | "overwrite";
export type Visibility = "team" | "private";

export const DUPLICATE_RULES: ReadonlyArray<{ key: DuplicateRule; label: string }> = [
  { key: "skip", label: "Skip it — keep what's in Quillmere" },
  { key: "fill_blanks", label: "Fill in the blanks only" },
  { key: "overwrite", label: "Overwrite with the sheet" },
];

export const VISIBILITIES: ReadonlyArray<{ key: Visibility; label: string }> = [
  { key: "team", label: "Everyone on the team" },
  { key: "private", label: "Only me" },
];

export const STEP_TITLES: Record<WizardStep, string> = {
  choose: "Choose a file",
  map: "Match your columns",
  review: "Check and confirm",
  problems: "Rows we couldn't read",
  done: "Done",
};

const NUMBERED: readonly WizardStep[] = ["choose", "map", "review"];

/** "Step 2 of 3 · Match your columns", the bare title on the problems step, nothing when done. */
export function stepHeading(step: WizardStep): string | null {
  const n = NUMBERED.indexOf(step);
  if (n >= 0) return `Step ${n + 1} of 3 · ${STEP_TITLES[step]}`;
  return step === "problems" ? STEP_TITLES.problems : null;
}

export const plural = (n: number, one: string, many: string) => (n === 1 ? one : many);

export interface ImportResult {
  name: string;
  created: number;
  updated: number;
  skipped: number;
  problems: Problem[];
}

/** The footer's left-hand note, or null. */
export function footerNote(step: WizardStep, mapping: Mapping, headings: readonly string[], goingIn: number): string | null {
  switch (step) {
    case "choose":
      return "Nothing is saved until the last step";
    case "map": {
      const missing = missingRequired(mapping);
      if (missing.length > 0) return `Match a column to ${missing.map(fieldLabel).join(" and ")} to continue`;
      return `${matchedCount(mapping)} of ${headings.length} columns matched`;
    }
    case "problems":
      return `The other ${goingIn.toLocaleString()} go in either way`;
    default:
      return null;
  }
}

export function canContinue(step: WizardStep, sheet: Sheet | null, mapping: Mapping): boolean {
  if (step === "choose") return sheet !== null;
  if (step === "map") return missingRequired(mapping).length === 0;
  return false;
}

export function requiredNote(): string {
  return `${REQUIRED_FIELDS.map(fieldLabel).join(" and ")} are the only fields we have to have — everything else is optional.`;
}

export function unmatchedWarning(count: number): string | null {
  if (count === 0) return null;
  return count === 1 ? "1 column isn't matched. It won't be imported." : `${count} columns aren't matched. They won't be imported.`;
}

/** Each column's first 3 non-empty values joined by " · ", in heading order; one pass over the rows. */
export function columnSamples(sheet: Sheet): string[] {
  const found: string[][] = sheet.headings.map(() => []);
  let open = sheet.headings.length;
  for (const cells of sheet.rows) {
    if (open === 0) break;
    for (let column = 0; column < found.length; column += 1) {
      const values = found[column]!;
      const value = cells[column] ?? "";
      if (values.length === 3 || value === "") continue;
      values.push(value);
      if (values.length === 3) open -= 1;
    }
  }
  return found.map((values) => (values.length > 0 ? values.join(" · ") : "No values in this column"));
}

/** The service's import result, or null when the reply holds none. */
export function importResultOf(data: unknown): ImportResult | null {
  if (typeof data !== "object" || data === null) return null;
  const d = data as Record<string, unknown>;
  const n = (v: unknown) => (typeof v === "number" && Number.isFinite(v) ? v : 0);
  const problems = Array.isArray(d.problems)
    ? d.problems
        .filter((p): p is Record<string, unknown> => typeof p === "object" && p !== null)
        .map((p) => ({ line: n(p.line), value: typeof p.value === "string" ? p.value : "", reason: typeof p.reason === "string" ? p.reason : "" }))
    : [];
  return { name: typeof d.name === "string" ? d.name : "", created: n(d.created), updated: n(d.updated), skipped: n(d.skipped), problems };
}
