// What the team has given once and the service keeps: business details,
// addresses, documents, and the submissions made from them.
import { own } from "../lookup";
import { humanise, type Requirement } from "./requirements";
import type { AddressParts } from "./address";

export type ReviewStatus = "pending" | "approved" | "rejected" | (string & {});

interface Reviewed {
  id: string;
  status: ReviewStatus;
  rejection_reason?: string | null;
  reviewed_at?: string | null;
  created_at?: string | null;
  updated_at?: string | null;
}

export interface Fact extends Reviewed {
  field: string;
  value: string;
}

export interface Address extends Reviewed, AddressParts {
  iso_country: string;
}

export interface ComplianceDocument extends Reviewed {
  document_type: string;
  file_name: string;
  iso_country: string;
}

export interface Bundle {
  provider: string;
  iso_country: string;
  number_type: string;
  end_user_type: string;
  status: "draft" | "pending_review" | "approved" | "rejected" | (string & {});
  rejection_reason?: string | null;
  updated_at?: string | null;
}

export interface Classification {
  entity_type?: string | null;
}

export type Badge = "needed" | "pending" | "approved" | "refused" | "optional" | "held";

export const BADGE_TEXT: Record<Badge, string> = {
  needed: "Needed",
  pending: "Pending",
  approved: "Approved",
  refused: "Refused",
  optional: "Optional",
  held: "Not live",
};

export function requirementBadge(r: Requirement): Badge {
  if (r.state === "missing") return "needed";
  return r.state === "rejected" ? "refused" : "pending";
}

/** A fact, address, document or bundle: approved, refused, or pending otherwise. */
export function reviewBadge(status: string | null | undefined): Badge {
  if (status === "approved") return "approved";
  return status === "rejected" ? "refused" : "pending";
}

const FIELD_LABELS: Record<string, string> = {
  business_name: "Business name",
  registration_authority: "Registration authority",
  registration_number: "Company registration number",
  website: "Website",
  business_identity: "What the business does",
  rep_first_name: "Representative first name",
  rep_last_name: "Representative last name",
  rep_email: "Representative email",
  rep_phone: "Representative phone",
};

export const factLabel = (field: string) => own(FIELD_LABELS, field) ?? humanise(field);

/** Numeric day and short month in the user's locale ("12 Mar"). */
export function shortDate(iso: string | null | undefined, locale?: string): string {
  if (!iso) return "";
  const date = new Date(iso);
  if (Number.isNaN(date.getTime())) return "";
  return new Intl.DateTimeFormat(locale, { day: "numeric", month: "short" }).format(date);
}

/** Where a piece stands with the reviewers, in words. */
export function reviewText(piece: Pick<Reviewed, "status" | "reviewed_at" | "created_at" | "updated_at">, locale?: string): string {
  if (piece.status === "pending") return `with our reviewers since ${shortDate(piece.updated_at ?? piece.created_at, locale)}`;
  if (piece.reviewed_at) return `${piece.status} ${shortDate(piece.reviewed_at, locale)}`;
  return piece.status;
}
