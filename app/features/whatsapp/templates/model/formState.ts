// Whether a filled template may go, and the line that says why not.
import { article, type Template, mediaKind } from "./template";
import type { Field } from "./fields";

export type FormStateKind = "invalid" | "missing" | "unconfirmed" | "examples" | "ready";

export interface FormState {
  kind: FormStateKind;
  text: string;
  canSend: boolean;
}

export interface HeaderFile {
  status: "uploading" | "stored";
}

const count = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;

export function formState(template: Template, fields: readonly Field[], header: HeaderFile | null): FormState {
  for (const field of fields) {
    if (/[\n\r\t]/.test(field.value)) return { kind: "invalid", text: `${field.label}: no line breaks or tabs`, canSend: false };
    if (/ {4}/.test(field.value)) return { kind: "invalid", text: `${field.label}: no more than three spaces in a row`, canSend: false };
  }
  const media = mediaKind(template);
  if (media && header?.status !== "stored") {
    const kind = ["image", "video", "document"].includes(media) ? media : "file";
    return { kind: "missing", text: header?.status === "uploading" ? "Storing the header…" : `Needs ${article(kind)} ${kind} for the header`, canSend: false };
  }
  const empty = fields.filter((f) => f.value.trim() === "").length;
  if (empty > 0) return { kind: "missing", text: count(empty, "value to fill", "values to fill"), canSend: false };
  const outside = fields.filter((f) => f.source.kind === "outside").length;
  if (outside > 0) return { kind: "unconfirmed", text: count(outside, "value from another chat to confirm", "values from another chat to confirm"), canSend: false };
  const examples = fields.filter((f) => f.source.kind === "example").length;
  if (examples > 0) return { kind: "examples", text: count(examples, "example to check", "examples to check"), canSend: true };
  return { kind: "ready", text: "Ready to send", canSend: true };
}
