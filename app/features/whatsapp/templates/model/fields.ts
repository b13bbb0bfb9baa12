// The form's fields for a template: each body gap, an optional header text
// and link suffix, with the value suggested for it and where it came from.
//
// A value an earlier send carried to another customer is never filled in as
// if it were meant for this one: it shows as an example that waits for the
// user to confirm or change it. Values sent earlier in this conversation
// stay filled.
import { capitalised, type Template, type TemplateGap } from "./template";
import type { PreviousSend, PreviousSends } from "./previousSends";
import { sentWhen } from "./when";

export type FieldSource =
  | { kind: "contact"; label: string }
  | { kind: "last-send"; label: string }
  | { kind: "outside"; label: string }
  | { kind: "example"; label: string }
  | { kind: "none"; label: string }
  | { kind: "typed" };

export type FieldRole = "header" | "body" | "link";

export interface Field {
  key: string;
  role: FieldRole;
  label: string;
  value: string;
  source: FieldSource;
  /** Shown before the value (a link field's URL prefix). */
  prefix?: string;
}

export interface ContactFacts {
  /** The shown name of the customer. */
  name: string;
  /** Only for a saved contact. */
  firstName: string | null;
  fullName: string | null;
  number: string | null;
}

/** Where kept (typed) values live: body gaps by their key, the header and link by theirs. */
export const HEADER_KEY = "header";
export const LINK_KEY = "link";

const GREETING = /(?:^|\n)[ \t]*(?:hi|hello|hey|dear|hola|bonjour|salut)[ ,]*$/i;

export function gapLabel(key: string): string {
  return /^\d+$/.test(key) ? `Value ${key}` : capitalised(key.replace(/_/g, " "));
}

/** A gap that names or reaches the customer: only their own contact may fill it. */
export function isPersonal(key: string, body: string): boolean {
  if (/phone|number|mobile|name/i.test(key)) return true;
  const escaped = key.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
  const at = body.search(new RegExp(`\\{\\{\\s*${escaped}\\s*\\}\\}`));
  return at >= 0 && GREETING.test(body.slice(0, at));
}

function contactValue(key: string, contact: ContactFacts): string | null {
  if (/phone|number|mobile/i.test(key)) return contact.number;
  if (/full_name|fullname/i.test(key)) return contact.fullName ?? contact.firstName;
  return contact.firstName ?? contact.fullName;
}

const fromContact = (contact: ContactFacts): FieldSource => ({ kind: "contact", label: `From ${contact.name}'s contact` });
const EXAMPLE: FieldSource = { kind: "example", label: "Meta's example, check it" };
const NONE: FieldSource = { kind: "none", label: "Needs a value" };

/** This conversation's send fills; another customer's send only suggests, awaiting confirmation. */
function fromSend(sends: PreviousSends, pick: (send: PreviousSend) => string | null | undefined, contact: ContactFacts, now: Date): { value: string; source: FieldSource } | null {
  const mine = sends.toThem ? pick(sends.toThem) : null;
  if (sends.toThem && mine) return { value: mine, source: { kind: "last-send", label: `Last sent to ${contact.name} ${sentWhen(sends.toThem.at, now)}` } };
  const theirs = sends.toAnyone ? pick(sends.toAnyone) : null;
  if (sends.toAnyone && theirs) return { value: theirs, source: { kind: "outside", label: `Last sent to someone ${sentWhen(sends.toAnyone.at, now)}` } };
  return null;
}

function suggest(key: string, personal: boolean, example: string | null, sends: PreviousSends, pick: (send: PreviousSend) => string | null | undefined, contact: ContactFacts, now: Date) {
  if (personal) {
    const value = contactValue(key, contact);
    if (value) return { value, source: fromContact(contact) };
  } else {
    const sent = fromSend(sends, pick, contact, now);
    if (sent) return sent;
  }
  return example ? { value: example, source: EXAMPLE } : { value: "", source: NONE };
}

export interface FieldInputs {
  template: Template;
  contact: ContactFacts;
  sends: PreviousSends;
  /** Values the user typed, by key, kept across templates. */
  kept: Readonly<Record<string, string>>;
  now: Date;
}

/** Header text (a text header with a gap), body gaps in order, then the link suffix. */
export function buildFields({ template, contact, sends, kept, now }: FieldInputs): Field[] {
  const fields: Field[] = [];
  const keptOr = (key: string, made: { value: string; source: FieldSource }) => (key in kept ? { value: kept[key]!, source: { kind: "typed" } as FieldSource } : made);

  const header = template.header;
  if (header && header.kind === "text" && header.gap) {
    const gap = header.gap;
    const personal = isPersonal(gap.key, header.text ?? "");
    const made = suggest(gap.key, personal, gap.example, sends, (s) => s.headerText, contact, now);
    fields.push({ key: HEADER_KEY, role: "header", label: "Header", ...keptOr(HEADER_KEY, made) });
  }

  template.gaps.forEach((gap: TemplateGap, index) => {
    const personal = isPersonal(gap.key, template.body);
    const made = suggest(gap.key, personal, gap.example, sends, (s) => s.variables[index], contact, now);
    fields.push({ key: gap.key, role: "body", label: gapLabel(gap.key), ...keptOr(gap.key, made) });
  });

  const button = template.buttons.find((b) => b.urlPrefix);
  if (button) {
    const sent = fromSend(sends, (s) => s.buttonUrlSuffix, contact, now);
    const made = sent ?? (button.urlExample ? { value: button.urlExample, source: EXAMPLE } : { value: "", source: NONE });
    fields.push({ key: LINK_KEY, role: "link", label: `${button.text} · link ends with`, prefix: button.urlPrefix!, ...keptOr(LINK_KEY, made) });
  }
  return fields;
}
