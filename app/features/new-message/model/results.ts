// What the "New message" dialog lists for a query on a line.

export interface DialogTeammate {
  id: string;
  name: string;
  email: string;
  photoUrl: string | null;
}

export interface DialogContact {
  id: string;
  title: string;
  phoneE164: string;
}

export type Destination =
  | { kind: "number"; e164: string }
  | { kind: "teammate"; member: DialogTeammate }
  | { kind: "contact"; contact: DialogContact };

export type ResultRow =
  | { kind: "prompt"; key: "prompt" }
  | { kind: "heading"; key: string; label: "Teammates" | "Contacts" }
  | { kind: "destination"; key: string; destination: Destination };

export const destinationKey = (d: Destination): string =>
  d.kind === "number" ? `number:${d.e164}` : d.kind === "teammate" ? `teammate:${d.member.id}` : `contact:${d.contact.id}`;

export interface ResultsInput {
  query: string;
  channel: "sms" | "whatsapp";
  /** The query read as a number in the line's context, or null. */
  typedNumber: string | null;
  teammates: readonly DialogTeammate[];
  /** Contacts the contact search found for the query, in its order. */
  contacts: readonly DialogContact[];
  /** A saved contact with exactly the typed number, whether or not the search found it. */
  contactWithTypedNumber: DialogContact | null;
}

export function teammateMatches(teammates: readonly DialogTeammate[], query: string): DialogTeammate[] {
  const q = query.trim().toLowerCase();
  if (!q) return [...teammates];
  return teammates.filter((t) => t.name.toLowerCase().includes(q) || t.email.toLowerCase().includes(q));
}

/**
 * The rows before windowing: the typed number (unless a contact has it) or,
 * for a blank query, the prompt; teammates on texting lines; then contacts.
 */
export function buildResults({ query, channel, typedNumber, teammates, contacts, contactWithTypedNumber }: ResultsInput): ResultRow[] {
  const rows: ResultRow[] = [];
  if (typedNumber && !contactWithTypedNumber) {
    rows.push({ kind: "destination", key: `number:${typedNumber}`, destination: { kind: "number", e164: typedNumber } });
  } else if (!query.trim()) {
    rows.push({ kind: "prompt", key: "prompt" });
  }
  if (channel === "sms") {
    const mates = teammateMatches(teammates, query);
    if (mates.length) rows.push({ kind: "heading", key: "heading:teammates", label: "Teammates" });
    for (const member of mates) rows.push({ kind: "destination", key: `teammate:${member.id}`, destination: { kind: "teammate", member } });
  }
  const listed = contactWithTypedNumber && !contacts.some((c) => c.id === contactWithTypedNumber.id) ? [contactWithTypedNumber, ...contacts] : contacts;
  if (listed.length) rows.push({ kind: "heading", key: "heading:contacts", label: "Contacts" });
  for (const contact of listed) rows.push({ kind: "destination", key: `contact:${contact.id}`, destination: { kind: "contact", contact } });
  return rows;
}

export const WINDOW_STEP = 20;
export const EDGE_PX = 120;

/** The first `limit` destination rows with the prompt and the headings that have a shown row after them. */
export function windowRows(rows: readonly ResultRow[], limit: number): ResultRow[] {
  const out: ResultRow[] = [];
  let shown = 0;
  let heading: ResultRow | null = null;
  for (const row of rows) {
    if (row.kind === "heading") {
      heading = row;
      continue;
    }
    if (row.kind === "destination") {
      if (shown >= limit) break;
      shown += 1;
      if (heading) out.push(heading);
      heading = null;
    }
    out.push(row);
  }
  return out;
}

export const destinationCount = (rows: readonly ResultRow[]) => rows.filter((r) => r.kind === "destination").length;

/** The window after a scroll: 20 more near the end while more exist, back to 20 near the top. */
export function windowAfterScroll(limit: number, total: number, el: { scrollTop: number; scrollHeight: number; clientHeight: number }): number {
  if (el.scrollTop <= EDGE_PX) return WINDOW_STEP;
  if (el.scrollHeight - el.scrollTop - el.clientHeight <= EDGE_PX && limit < total) return limit + WINDOW_STEP;
  return limit;
}
