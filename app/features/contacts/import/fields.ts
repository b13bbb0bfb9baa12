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

const LABELS = new Map<MappedField, string>([...IMPORT_FIELDS.map((f) => [f.field, f.label] as const), ["skip", SKIP_LABEL]]);

export function fieldLabel(field: MappedField): string {
  return LABELS.get(field) ?? field;
}

/**
 * Heading → field or "skip"; every heading has an entry. A map, not an
 * object: headings are the file's own texts ("__proto__" among them).
 */
export type Mapping = ReadonlyMap<string, MappedField>;

export const NO_MAPPING: Mapping = new Map();

/** Trimmed, lower-cased, runs of "_" or "-" as a space, runs of white space as one space. */
export function normaliseHeading(heading: string): string {
  return heading.trim().toLowerCase().replace(/[_-]+/g, " ").replace(/\s+/g, " ").trim();
}

const SYNONYMS = IMPORT_FIELDS.map((f) => ({ field: f.field, names: new Set(f.synonyms.map(normaliseHeading)) }));

/** In file order each heading takes the first field, in field order, no earlier heading took. */
export function matchColumns(headings: readonly string[]): Mapping {
  const taken = new Set<ImportField>();
  const mapping = new Map<string, MappedField>();
  for (const heading of headings) {
    const normal = normaliseHeading(heading);
    const hit = SYNONYMS.find((s) => !taken.has(s.field) && s.names.has(normal));
    if (hit) taken.add(hit.field);
    mapping.set(heading, hit ? hit.field : "skip");
  }
  return mapping;
}

/** Maps a heading to a field; another heading holding that field lets go of it. */
export function remap(mapping: Mapping, heading: string, field: MappedField): Mapping {
  const next = new Map(mapping);
  if (field !== "skip") for (const [h, f] of mapping) if (f === field && h !== heading) next.set(h, "skip");
  next.set(heading, field);
  return next;
}

/** Field → the heading that holds it. */
export function fieldHolders(mapping: Mapping): ReadonlyMap<ImportField, string> {
  const holders = new Map<ImportField, string>();
  for (const [heading, field] of mapping) if (field !== "skip") holders.set(field, heading);
  return holders;
}

/** The fields a heading's menu offers: those no other heading holds, in field order, then "skip". */
export function fieldChoices(holders: ReadonlyMap<ImportField, string>, heading: string): MappedField[] {
  const choices: MappedField[] = [];
  for (const { field } of IMPORT_FIELDS) {
    const holder = holders.get(field);
    if (holder === undefined || holder === heading) choices.push(field);
  }
  choices.push("skip");
  return choices;
}

export function missingRequired(mapping: Mapping): ImportField[] {
  const mapped = new Set(mapping.values());
  return REQUIRED_FIELDS.filter((f) => !mapped.has(f));
}

/** How many headings are mapped to a field. */
export function matchedCount(mapping: Mapping): number {
  let matched = 0;
  for (const field of mapping.values()) if (field !== "skip") matched += 1;
  return matched;
}

/**
 * The mapping without its "skip" entries, as the import sends it: an object
 * without a prototype, so a heading such as "__proto__" stays a plain key.
 */
export function columnMap(mapping: Mapping): Record<string, ImportField> {
  const out: Record<string, ImportField> = Object.create(null);
  for (const [h, f] of mapping) if (f !== "skip") out[h] = f;
  return out;
}
