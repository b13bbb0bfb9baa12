// Knowledge sources as their section and editor show them.

export interface KnowledgeFile {
  name: string;
  url: string;
  mime_type: string | null;
}

export interface SourceItem {
  id: string;
  name: string;
  sourceType: "file" | "text";
  content: string;
  contentFormat: "text" | "html";
  attached: boolean;
  file: KnowledgeFile | null;
  updatedAt: string | null;
}

export function sourceOf(raw: unknown): SourceItem | null {
  if (typeof raw !== "object" || raw === null) return null;
  const r = raw as Record<string, unknown>;
  if (typeof r.id !== "string" || r.id === "") return null;
  const f = typeof r.file === "object" && r.file !== null ? (r.file as Record<string, unknown>) : null;
  return {
    id: r.id,
    name: typeof r.name === "string" ? r.name : "",
    sourceType: r.source_type === "file" ? "file" : "text",
    content: typeof r.content === "string" ? r.content : "",
    contentFormat: r.content_format === "html" ? "html" : "text",
    attached: r.attached_to_receptionist === true,
    file: f ? { name: typeof f.name === "string" ? f.name : "", url: typeof f.url === "string" ? f.url : "", mime_type: typeof f.mime_type === "string" ? f.mime_type : null } : null,
    updatedAt: typeof r.updated_at === "string" ? r.updated_at : null,
  };
}

/** A file whose type (or, without one, name) says PDF. */
export function isPdf(file: KnowledgeFile | null): boolean {
  if (!file) return false;
  if (file.mime_type) return file.mime_type.toLowerCase() === "application/pdf";
  return /\.pdf$/i.test(file.name);
}

const escapeHtml = (text: string) => text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");

/** Stored plain text as HTML: paragraphs at blank lines, single line breaks kept, markup characters escaped. */
export function plainTextToHtml(text: string): string {
  const paragraphs = text.replace(/\r\n?/g, "\n").split(/\n[ \t]*\n+/).map((p) => p.replace(/^\n+|\n+$/g, "")).filter((p) => p.trim() !== "");
  return paragraphs.map((p) => `<p>${p.split("\n").map(escapeHtml).join("<br>")}</p>`).join("");
}

/** What the editor starts from: the stored HTML, or the plain text turned into HTML. */
export function editorHtml(source: SourceItem | null): string {
  if (!source) return "";
  return source.contentFormat === "html" ? source.content : plainTextToHtml(source.content);
}

/** True when the editor's HTML holds no text. */
export function htmlIsEmpty(html: string): boolean {
  return html.replace(/<[^>]*>/g, "").replace(/&nbsp;|&#160;|\u00a0/g, " ").trim() === "";
}

/** The cached list with one source's attachment set, the others left as they are. */
export function withAttached(list: readonly SourceItem[] | undefined, id: string, attached: boolean): SourceItem[] | undefined {
  return list?.map((s) => (s.id === id ? { ...s, attached } : s));
}
