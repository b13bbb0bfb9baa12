// The contact fields a sheet's column can be matched to, in menu order.
export const IMPORT_FIELDS = [
  { field: "first_name", label: "First name", synonyms: ["first name", "firstname", "given name", "forename", "first"] },
  { field: "last_name", label: "Last name", synonyms: ["last name", "lastname", "surname", "family name", "last"] },
  {
    field: "phone_e164",
    label: "Phone number",
    synonyms: ["phone", "phone number", "mobile", "mobile number", "cell", "telephone", "tel", "number"],
  },
  { field: "email", label: "Email", synonyms: ["email", "email address", "e-mail"] },
  { field: "company", label: "Company", synonyms: ["company", "organisation", "organization", "employer", "business"] },
  { field: "job_title", label: "Job title", synonyms: ["job title", "title", "role", "position"] },
  { field: "website", label: "Website", synonyms: ["website", "web", "url", "site"] },
  { field: "notes", label: "Notes", synonyms: ["notes", "note", "comments"] },
  { field: "address_street", label: "Street", synonyms: ["street", "address", "address line 1", "address 1"] },
  { field: "address_city", label: "City", synonyms: ["city", "town"] },
  { field: "address_state", label: "State", synonyms: ["state", "county", "province", "region"] },
  { field: "address_postal_code", label: "Postal code", synonyms: ["postal code", "postcode", "zip", "zip code", "post code"] },
  { field: "address_country", label: "Country", synonyms: ["country"] },
] as const;

export type ImportField = (typeof IMPORT_FIELDS)[number]["field"];
export type MappedField = ImportField | "skip";

export const SKIP_LABEL = "Don't import";
export const REQUIRED_FIELDS: readonly ImportField[] = ["first_name", "phone_e164"];

export function fieldLabel(field: MappedField): string {
  if (field === "skip") return SKIP_LABEL;
  return IMPORT_FIELDS.find((f) => f.field === field)?.label ?? field;
}

/** Heading → field or "skip"; every heading has an entry. */
export type Mapping = Record<string, MappedField>;

/** Trimmed, lower-cased, runs of "_" or "-" as a space, runs of white space as one space. */
export function normaliseHeading(heading: string): string {
  return heading.trim().toLowerCase().replace(/[_-]+/g, " ").replace(/\s+/g, " ").trim();
}

const SYNONYMS = IMPORT_FIELDS.map((f) => ({ field: f.field, names: new Set(f.synonyms.map(normaliseHeading)) }));

/** In file order each heading takes the first field, in field order, no earlier heading took. */
export function matchColumns(headings: readonly string[]): Mapping {
  const taken = new Set<ImportField>();
  const mapping: Mapping = {};
  for (const heading of headings) {
    const normal = normaliseHeading(heading);
    const hit = SYNONYMS.find((s) => !taken.has(s.field) && s.names.has(normal));
    if (hit) taken.add(hit.field);
    mapping[heading] = hit ? hit.field : "skip";
  }
  return mapping;
}

/** Maps a heading to a field; another heading holding that field lets go of it. */
export function remap(mapping: Mapping, heading: string, field: MappedField): Mapping {
  const next: Mapping = {};
  for (const [h, f] of Object.entries(mapping)) next[h] = field !== "skip" && f === field && h !== heading ? "skip" : f;
  next[heading] = field;
  return next;
}

export function missingRequired(mapping: Mapping): ImportField[] {
  const mapped = new Set(Object.values(mapping));
  return REQUIRED_FIELDS.filter((f) => !mapped.has(f));
}

/** The mapping without its "skip" entries, as the import sends it. */
export function columnMap(mapping: Mapping): Record<string, ImportField> {
  const out: Record<string, ImportField> = {};
  for (const [h, f] of Object.entries(mapping)) if (f !== "skip") out[h] = f;
  return out;
}
