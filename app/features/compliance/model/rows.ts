// The Compliance tab's rows: what each stored piece reads as, and the order
// addresses and submissions are listed in.
import { own } from "../../../lib/lookup";
import {
  addressSummary,
  countryName,
  factLabel,
  humanise,
  reviewBadge,
  reviewText,
  shortDate,
  type Address,
  type Badge,
  type Bundle,
  type ComplianceDocument,
  type Fact,
} from "../../../lib/compliance";

export interface PieceRow {
  key: string;
  title: string;
  detail: string;
  badge: Badge;
}

const refusedWith = (p: { status: string; rejection_reason?: string | null }) => (p.status === "rejected" && p.rejection_reason ? p.rejection_reason : null);

export function factRow(f: Fact, locale?: string): PieceRow {
  const reason = refusedWith(f);
  return { key: f.id, title: factLabel(f.field), detail: reason ? `${f.value} · ${reason}` : [f.value, reviewText(f, locale)].join(" · "), badge: reviewBadge(f.status) };
}

export function documentRow(d: ComplianceDocument, locale?: string): PieceRow {
  const reason = refusedWith(d);
  return {
    key: d.id,
    title: humanise(d.document_type),
    detail: reason ? `${d.file_name} · ${reason}` : [d.file_name, d.iso_country, reviewText(d, locale)].join(" · "),
    badge: reviewBadge(d.status),
  };
}

const RANK: Record<string, number> = { approved: 0, pending: 1, rejected: 2 };
const rank = (status: string) => own(RANK, status) ?? 1;

export interface AddressGroup {
  iso: string;
  name: string;
  rows: Array<PieceRow & { address: Address }>;
}

/** By country (ISO order); in each, approved, then pending, then refused; the first answers for the country. */
export function addressGroups(addresses: readonly Address[], locale?: string): AddressGroup[] {
  const byCountry = new Map<string, Address[]>();
  for (const a of addresses) {
    const iso = (a.iso_country ?? "").toUpperCase();
    byCountry.set(iso, [...(byCountry.get(iso) ?? []), a]);
  }
  return [...byCountry.entries()]
    .sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))
    .map(([iso, list]) => {
      const name = countryName(iso);
      const sorted = [...list].sort((a, b) => rank(a.status) - rank(b.status));
      return {
        iso,
        name,
        rows: sorted.map((address, i) => {
          const reason = refusedWith(address);
          const role = reason ? `Refused — ${reason}` : i === 0 ? `Answering for ${name}` : "Spare — takes over only if the one above is refused";
          return { key: address.id, address, title: addressSummary(address), detail: `${role} · ${reviewText(address, locale)}`, badge: reviewBadge(address.status) };
        }),
      };
    });
}

export function bundleRows(bundles: readonly Bundle[], locale?: string): PieceRow[] {
  return [...bundles]
    .map((b) => ({ b, name: countryName(b.iso_country) }))
    .sort((x, y) => x.name.localeCompare(y.name, "en"))
    .map(({ b, name }) => {
      const date = shortDate(b.updated_at, locale);
      let suffix: string;
      if (b.status === "rejected") suffix = ` · refused ${date}${b.rejection_reason ? ` — "${b.rejection_reason}"` : ""}`;
      else if (b.status === "approved") suffix = ` · approved ${date}`;
      else if (b.status === "draft") suffix = ` · assembled ${date}, not sent yet`;
      else suffix = ` · with the provider since ${date}`;
      return {
        key: `${b.provider}:${b.iso_country}:${b.number_type}:${b.end_user_type}`,
        title: name,
        detail: `${humanise(b.number_type)} · ${humanise(b.end_user_type)}${suffix}`,
        badge: reviewBadge(b.status),
      };
    });
}
