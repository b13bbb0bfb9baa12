// Addresses by country: the parts a country's address is asked in, their
// labels, when one is complete, and how it is sent and summed up.

export type AddressPart = "street" | "street_secondary" | "city" | "region" | "postal_code";
export type AddressParts = Partial<Record<AddressPart, string>>;

const ORDER: readonly AddressPart[] = ["street", "street_secondary", "city", "region", "postal_code"];
const WITH_REGION = new Set(["AU", "BR", "CA", "CN", "ES", "IN", "IT", "JP", "MX", "US"]);
const WITH_POSTCODE = new Set(["AT", "BE", "CH", "CZ", "DE", "DK", "EE", "FI", "FR", "GB", "NL", "PL", "PT", "SE"]);

/** The parts asked for a country, always in street, suburb, city, region, postal code order. */
export function addressParts(iso: string | null | undefined): AddressPart[] {
  const code = (iso ?? "").toUpperCase();
  let asked: AddressPart[];
  if (WITH_REGION.has(code)) asked = ["street", "city", "region", "postal_code"];
  else if (WITH_POSTCODE.has(code)) asked = ["street", "city", "postal_code"];
  else if (code === "NZ") asked = ["street", "street_secondary", "city", "postal_code"];
  else asked = ["street", "city"];
  return ORDER.filter((p) => asked.includes(p));
}

export function addressPartLabel(part: AddressPart, iso: string | null | undefined): string {
  const code = (iso ?? "").toUpperCase();
  switch (part) {
    case "street":
      return "Street and number";
    case "street_secondary":
      return "Suburb";
    case "city":
      return "City";
    case "region":
      if (["AU", "BR", "IN", "MX", "US"].includes(code)) return "State";
      return code === "CA" ? "Province" : "Region";
    case "postal_code":
      if (["AU", "DE", "GB", "NZ"].includes(code)) return "Postcode";
      return code === "US" ? "ZIP code" : "Postal code";
  }
}

export function isAddressComplete(iso: string | null | undefined, parts: AddressParts): boolean {
  if (!iso) return false;
  return addressParts(iso).every((p) => (parts[p] ?? "").trim() !== "");
}

export interface AddressBody {
  street: string;
  street_secondary: string | null;
  city: string | null;
  region: string | null;
  postal_code: string | null;
  iso_country: string;
}

/** The address as sent: an empty street as empty text, every other empty part as null. */
export function addressBody(iso: string, parts: AddressParts): AddressBody {
  const asked = new Set(addressParts(iso));
  const part = (p: AddressPart) => {
    const value = asked.has(p) ? (parts[p] ?? "").trim() : "";
    return value === "" ? null : value;
  };
  return {
    street: part("street") ?? "",
    street_secondary: part("street_secondary"),
    city: part("city"),
    region: part("region"),
    postal_code: part("postal_code"),
    iso_country: iso.toUpperCase(),
  };
}

/** One line: the asked parts joined by ", ". */
export function addressSummary(address: AddressParts & { iso_country?: string | null }): string {
  return addressParts(address.iso_country)
    .map((p) => (address[p] ?? "").trim())
    .filter((v) => v !== "")
    .join(", ");
}
