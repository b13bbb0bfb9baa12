// The workspace's US texting registration: its fields, what is still
// missing before it can be filed, the body a save sends, and the status
// texts other screens show.
import { own } from "../lookup";

export type RegistrationStatus = "draft" | "update_required" | "submitted" | "pending_review" | "approved" | "rejected";

export interface Registration {
  registration_type: "business" | "sole_prop";
  legal_name: string | null;
  tax_id_type: string | null;
  tax_id: string | null;
  business_type: string | null;
  industry: string | null;
  website: string | null;
  sole_prop_mobile: string | null;
  address_id: string | null;
  contact_first_name: string | null;
  contact_last_name: string | null;
  contact_email: string | null;
  contact_phone: string | null;
  use_cases: string[];
  opt_in_description: string | null;
  sample_messages: string[];
  estimated_daily_volume: number | null;
  prohibited_content_ack: boolean;
  status: RegistrationStatus;
  rejection_reason: string | null;
}

export const TEXT_FIELDS = [
  "legal_name",
  "tax_id_type",
  "tax_id",
  "business_type",
  "industry",
  "website",
  "sole_prop_mobile",
  "address_id",
  "contact_first_name",
  "contact_last_name",
  "contact_email",
  "contact_phone",
  "opt_in_description",
] as const;
export type TextField = (typeof TEXT_FIELDS)[number];

export const USE_CASES = [
  { key: "customer_care", label: "Customer care" },
  { key: "delivery_notifications", label: "Delivery notifications" },
  { key: "two_factor", label: "Two-factor codes" },
  { key: "appointments", label: "Appointment reminders" },
  { key: "marketing", label: "Marketing" },
] as const;

export const SAMPLE_SLOTS = 2;

export function defaultRegistration(): Registration {
  return {
    registration_type: "business",
    legal_name: null,
    tax_id_type: null,
    tax_id: null,
    business_type: null,
    industry: null,
    website: null,
    sole_prop_mobile: null,
    address_id: null,
    contact_first_name: null,
    contact_last_name: null,
    contact_email: null,
    contact_phone: null,
    use_cases: [],
    opt_in_description: null,
    sample_messages: [],
    estimated_daily_volume: null,
    prohibited_content_ack: false,
    status: "draft",
    rejection_reason: null,
  };
}

/** The stored registration over the defaults (none yet: the defaults). */
export function registrationFrom(stored: Partial<Registration> | null | undefined): Registration {
  const base = defaultRegistration();
  if (!stored) return base;
  return {
    ...base,
    ...stored,
    use_cases: Array.isArray(stored.use_cases) ? stored.use_cases : [],
    sample_messages: Array.isArray(stored.sample_messages) ? stored.sample_messages : [],
    status: stored.status ?? "draft",
  };
}

export const isEditable = (stored: Partial<Registration> | null | undefined) => !stored || stored.status === "draft" || stored.status === "update_required";

/** What a save sends: text trimmed (empty as null), blank samples dropped, the rest as it is. */
export function registrationBody(r: Registration): Omit<Registration, "status" | "rejection_reason"> {
  const { status: _status, rejection_reason: _reason, ...fields } = r;
  const out = { ...fields };
  for (const key of TEXT_FIELDS) {
    const value = (r[key] ?? "").trim();
    out[key] = value === "" ? null : value;
  }
  out.sample_messages = r.sample_messages.filter((m) => m.trim() !== "");
  return out;
}

const blank = (v: string | null | undefined) => (v ?? "").trim() === "";

/** What still stands between the registration and the carriers, in order. */
export function missingItems(r: Registration): string[] {
  const out: string[] = [];
  if (r.use_cases.length === 0) out.push("what you will send");
  if (blank(r.opt_in_description)) out.push("how people opted in");
  if (!r.prohibited_content_ack) out.push("the acknowledgement");
  if (blank(r.contact_first_name)) out.push("a contact first name");
  if (blank(r.contact_last_name)) out.push("a contact last name");
  if (blank(r.contact_email)) out.push("a contact email");
  if (blank(r.contact_phone)) out.push("a contact phone");
  if (blank(r.address_id)) out.push("an address");
  if (r.registration_type === "sole_prop") {
    if (blank(r.sole_prop_mobile)) out.push("your mobile number");
    if (r.sample_messages.filter((m) => !blank(m)).length < 2) out.push("2 real sample messages");
  } else {
    if (blank(r.legal_name)) out.push("a legal name");
    if (blank(r.tax_id_type)) out.push("a tax ID type");
    if (blank(r.tax_id)) out.push("a tax ID");
    if (blank(r.business_type)) out.push("a business type");
    if (blank(r.industry)) out.push("an industry");
    if (blank(r.website)) out.push("a website");
  }
  return out;
}

const TRACK: Record<RegistrationStatus, number> = { draft: 0, update_required: 0, submitted: 1, pending_review: 2, approved: 3, rejected: 2 };
export const trackPosition = (status: RegistrationStatus) => own(TRACK, status) ?? 0;

/** " — reason." (a full stop added unless it ends in ".", "!" or "?"), or "." without one. */
export function reasonSuffix(reason: string | null | undefined): string {
  const text = (reason ?? "").trim();
  if (text === "") return ".";
  return ` — ${text}${/[.!?]$/.test(text) ? "" : "."}`;
}

interface StatusTexts {
  numberPage: string;
  composer: string;
  action: string | null;
}

export const REGISTRATION_TEXTS: Record<RegistrationStatus, StatusTexts> = {
  draft: {
    numberPage: "This number can carry texts. The carriers need to know who is sending them before it can.",
    composer: "The carrier will carry it. The US wants to know who is sending first.",
    action: "Set up",
  },
  update_required: {
    numberPage: "The carriers want a correction before they will approve it. Nothing you filled in was lost.",
    composer: "The carriers want a correction before they will approve it.",
    action: "Fix",
  },
  submitted: { numberPage: "Filed, and sitting with the carriers. One to three weeks is usual.", composer: "Filed, and with the carriers. They usually take one to three weeks.", action: null },
  pending_review: { numberPage: "The carriers are reading it now. One to three weeks is usual.", composer: "The carriers are reading it now. One to three weeks is usual.", action: null },
  rejected: {
    numberPage: "The carriers refused the filing. Talk to us and we will start a new one.",
    composer: "The carriers refused the filing. Talk to us and we will start a new one.",
    action: null,
  },
  // Approved, but the line is not switched on for texts yet: the service moves
  // it on approval, so this is a short wait or a fault on its side.
  approved: {
    numberPage: "The carriers approved your registration. This number starts texting once they switch it on; if it still can't within a day, talk to us.",
    composer: "The carriers approved your registration. This number can send once they switch it on; if it still can't within a day, talk to us.",
    action: null,
  },
};

export const registrationTexts = (status: string | null | undefined): StatusTexts => own(REGISTRATION_TEXTS, status ?? "draft") ?? REGISTRATION_TEXTS.draft;
