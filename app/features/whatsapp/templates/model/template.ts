// A synced template as the picker and the form read it, from a
// `whatsapp_templates` row whose JSON columns may be missing or malformed.

export interface TemplateGap {
  key: string;
  example: string | null;
}

export interface TemplateHeader {
  kind: string;
  text: string | null;
  gap: TemplateGap | null;
}

export interface TemplateButton {
  kind: string;
  text: string;
  urlPrefix: string | null;
  urlExample: string | null;
}

export interface Template {
  id: string;
  senderId: string;
  name: string;
  language: string;
  category: string;
  status: string;
  header: TemplateHeader | null;
  body: string;
  footer: string | null;
  buttons: TemplateButton[];
  gaps: TemplateGap[];
  sendable: boolean;
  unsupported: string | null;
}

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === "object" && v !== null && !Array.isArray(v);
const text = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : null);

function parsed(value: unknown): unknown {
  if (typeof value !== "string") return value;
  try {
    return JSON.parse(value);
  } catch {
    return null;
  }
}

function gapOf(value: unknown): TemplateGap | null {
  if (!isObject(value)) return null;
  const key = typeof value.key === "string" ? value.key : typeof value.key === "number" ? String(value.key) : null;
  return key === null || key === "" ? null : { key, example: text(value.example) };
}

function headerOf(value: unknown): TemplateHeader | null {
  const v = parsed(value);
  if (!isObject(v)) return null;
  return { kind: typeof v.kind === "string" ? v.kind : "text", text: text(v.text), gap: gapOf(v.gap) };
}

function buttonOf(value: unknown): TemplateButton | null {
  if (!isObject(value)) return null;
  return {
    kind: typeof value.kind === "string" ? value.kind : "",
    text: typeof value.text === "string" ? value.text : "",
    urlPrefix: text(value.url_prefix ?? value.urlPrefix),
    urlExample: text(value.url_example ?? value.urlExample),
  };
}

function listOf<T>(value: unknown, item: (v: unknown) => T | null): T[] {
  const v = parsed(value);
  return Array.isArray(v) ? v.map(item).filter((x): x is T => x !== null) : [];
}

/** A raw local row (or a service record) as a template. */
export function templateFromRow(row: Record<string, unknown>): Template {
  return {
    id: String(row.server_id ?? row.id ?? ""),
    senderId: String(row.sender_id ?? ""),
    name: String(row.name ?? ""),
    language: String(row.language ?? ""),
    category: String(row.category ?? ""),
    status: String(row.status ?? ""),
    header: headerOf(row.header),
    body: typeof row.body === "string" ? row.body : "",
    footer: text(row.footer),
    buttons: listOf(row.buttons, buttonOf),
    gaps: listOf(row.gaps, gapOf),
    sendable: row.sendable === true || row.sendable === 1,
    unsupported: text(row.unsupported),
  };
}

/** "an" before a vowel, else "a". */
export const article = (word: string) => (/^[aeiou]/i.test(word) ? "an" : "a");

export const capitalised = (value: string) => (value === "" ? value : value[0]!.toUpperCase() + value.slice(1));

/** Media header kinds; a text header or none gives null. */
export function mediaKind(template: Template): string | null {
  const kind = template.header?.kind;
  return kind && kind !== "text" ? kind : null;
}
