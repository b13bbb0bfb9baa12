// Earlier sends of a template by the sender: the newest one to this
// conversation and the newest one to anyone, with the fill they went with.

export interface PreviousSend {
  at: Date;
  conversationId: string | null;
  variables: string[];
  headerText: string | null;
  buttonUrlSuffix: string | null;
}

export interface PreviousSends {
  toThem: PreviousSend | null;
  toAnyone: PreviousSend | null;
}

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === "object" && v !== null && !Array.isArray(v);
const textOrNull = (v: unknown) => (typeof v === "string" ? v : null);

function parsed(value: unknown): unknown {
  if (typeof value !== "string") return value;
  try {
    return JSON.parse(value);
  } catch {
    return null;
  }
}

/** The stored fill of a template message, or null when the row holds none. */
export function storedFill(template: unknown) {
  const t = parsed(template);
  if (!isObject(t)) return null;
  const variables = Array.isArray(t.variables) ? t.variables.map((v) => (typeof v === "string" ? v : v === null || v === undefined ? "" : String(v))) : [];
  return {
    templateId: textOrNull(t.templateId ?? t.template_id),
    name: textOrNull(t.name),
    variables,
    headerText: textOrNull(t.headerText ?? t.header_text),
    headerFileId: textOrNull(t.headerFileId ?? t.header_file_id),
    buttonUrlSuffix: textOrNull(t.buttonUrlSuffix ?? t.button_url_suffix),
  };
}

/** From the sender's raw `whatsapp_messages` rows: outbound template messages that did not fail, by name. */
export function previousSends(rows: readonly Record<string, unknown>[], name: string, conversationId: string | null): PreviousSends {
  const sends: PreviousSend[] = [];
  for (const row of rows) {
    if (row.direction !== "outbound" || row.message_type !== "template" || row.status === "failed") continue;
    const fill = storedFill(row.template);
    if (!fill || fill.name !== name) continue;
    const at = typeof row.created_at === "number" ? row.created_at : Date.parse(String(row.created_at ?? row.api_created_at ?? ""));
    if (!Number.isFinite(at)) continue;
    sends.push({ at: new Date(at), conversationId: textOrNull(row.conversation_id) || null, variables: fill.variables, headerText: fill.headerText, buttonUrlSuffix: fill.buttonUrlSuffix });
  }
  sends.sort((a, b) => b.at.getTime() - a.at.getTime());
  return {
    toThem: conversationId ? (sends.find((s) => s.conversationId === conversationId) ?? null) : null,
    toAnyone: sends[0] ?? null,
  };
}
