// The picker's rows: templates grouped by name, their titles without the
// sender's common naming prefix, the one-line body, status words and groups.
import { capitalised, type Template } from "./template";
import { languageName } from "./languages";

export interface TemplateRow {
  name: string;
  title: string;
  line: string;
  category: string;
  /** The variants of this name, sendable ones first. */
  variants: Template[];
  languages: string[];
  sendable: boolean;
  status: string;
  reason: string | null;
}

export interface RowGroup {
  label: string;
  rows: TemplateRow[];
}

/**
 * The naming prefix most of the sender's templates share, from two parts on
 * ("acme_shop_"), or "" when fewer than half of the names plus one share it.
 */
export function commonPrefix(names: readonly string[]): string {
  const split = names.map((n) => n.split("_"));
  const needed = Math.floor(names.length / 2) + 1;
  let prefix = "";
  for (let depth = 1; ; depth++) {
    const counts = new Map<string, number>();
    for (const parts of split) {
      if (parts.length <= depth) continue;
      const head = parts.slice(0, depth).join("_");
      counts.set(head, (counts.get(head) ?? 0) + 1);
    }
    let best: string | null = null;
    let bestCount = 0;
    for (const [head, count] of counts) {
      if (count > bestCount) [best, bestCount] = [head, count];
    }
    if (best === null || bestCount < needed) return prefix;
    if (depth >= 2) prefix = `${best}_`;
  }
}

export function templateTitle(name: string, prefix: string): string {
  let rest = prefix !== "" && name.startsWith(prefix) ? name.slice(prefix.length) : name;
  rest = rest.replace(/_v\d+$/, "").replace(/_/g, " ").trim();
  return rest === "" ? name : capitalised(rest);
}

/** The body on one line, each placeholder as "…". */
export const templateLine = (body: string) => body.replace(/\{\{[^}]*\}\}/g, "…").replace(/\s+/g, " ").trim();

export function statusWord(template: Pick<Template, "status" | "sendable">): string {
  switch (template.status.toUpperCase()) {
    case "PENDING":
    case "IN_APPEAL":
      return "In review";
    case "REJECTED":
      return "Rejected";
    case "PAUSED":
      return "Paused";
    case "DISABLED":
      return "Disabled";
    case "APPROVED":
      return "Can't send yet";
    default:
      return capitalised(template.status.toLowerCase());
  }
}

export function statusReason(template: Pick<Template, "status" | "unsupported">): string | null {
  switch (template.status.toUpperCase()) {
    case "PENDING":
    case "IN_APPEAL":
      return "Waiting for Meta to review it, usually under a day.";
    case "REJECTED":
      return "Meta turned it down.";
    case "PAUSED":
      return "Meta paused it for low quality ratings.";
    case "DISABLED":
      return "Meta disabled it.";
    default:
      return template.unsupported;
  }
}

const order = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);
const byNameThenLanguage = (a: Template, b: Template) => order(a.name, b.name) || order(a.language, b.language);

/** One row per name, in name order, from the sender's templates. */
export function templateRows(templates: readonly Template[]): TemplateRow[] {
  const byName = new Map<string, Template[]>();
  for (const t of [...templates].sort(byNameThenLanguage)) {
    const list = byName.get(t.name) ?? [];
    list.push(t);
    byName.set(t.name, list);
  }
  const prefix = commonPrefix([...byName.keys()]);
  return [...byName.entries()].map(([name, list]) => {
    const variants = [...list.filter((t) => t.sendable), ...list.filter((t) => !t.sendable)];
    const first = variants[0]!;
    return {
      name,
      title: templateTitle(name, prefix),
      line: templateLine(first.body),
      category: first.category,
      variants,
      languages: variants.map((v) => languageName(v.language)),
      sendable: first.sendable,
      status: first.sendable ? "" : statusWord(first),
      reason: first.sendable ? null : statusReason(first),
    };
  });
}

export function searchRows(rows: readonly TemplateRow[], query: string): TemplateRow[] {
  const q = query.trim().toLowerCase();
  if (q === "") return [...rows];
  return rows.filter((r) => r.title.toLowerCase().includes(q) || r.name.toLowerCase().includes(q) || r.line.toLowerCase().includes(q));
}

const CATEGORY_ORDER = ["UTILITY", "MARKETING", "AUTHENTICATION"];

/** Sendable rows by category (the three known ones first), then "Can't send yet". */
export function groupRows(rows: readonly TemplateRow[]): RowGroup[] {
  const categories: string[] = [...CATEGORY_ORDER];
  for (const r of rows) if (r.sendable && !categories.includes(r.category.toUpperCase())) categories.push(r.category.toUpperCase());
  const groups: RowGroup[] = [];
  for (const category of categories) {
    const inCategory = rows.filter((r) => r.sendable && r.category.toUpperCase() === category);
    if (inCategory.length > 0) groups.push({ label: capitalised(category.toLowerCase()), rows: inCategory });
  }
  const blocked = rows.filter((r) => !r.sendable);
  if (blocked.length > 0) groups.push({ label: "Can't send yet", rows: blocked });
  return groups;
}
