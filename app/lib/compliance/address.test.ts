import { describe, expect, it } from "vitest";
import { addressBody, addressPartLabel, addressParts, addressSummary, isAddressComplete } from "./address";

describe("addresses by country", () => {
  it.each([
    ["NZ", ["street", "street_secondary", "city", "postal_code"], ["Street and number", "Suburb", "City", "Postcode"]],
    ["GB", ["street", "city", "postal_code"], ["Street and number", "City", "Postcode"]],
    ["US", ["street", "city", "region", "postal_code"], ["Street and number", "City", "State", "ZIP code"]],
    ["CA", ["street", "city", "region", "postal_code"], ["Street and number", "City", "Province", "Postal code"]],
    ["JP", ["street", "city", "region", "postal_code"], ["Street and number", "City", "Region", "Postal code"]],
    ["FR", ["street", "city", "postal_code"], ["Street and number", "City", "Postal code"]],
    ["KE", ["street", "city"], ["Street and number", "City"]],
  ] as const)("%s asks %j", (iso, parts, labels) => {
    expect(addressParts(iso)).toEqual(parts);
    expect(addressParts(iso).map((p) => addressPartLabel(p, iso))).toEqual(labels);
  });

  it.each([
    ["NZ without its suburb", "NZ", { street: "2 Queen St", city: "Auckland", postal_code: "1021" }, false],
    ["NZ whole", "NZ", { street: "2 Queen St", street_secondary: "Grey Lynn", city: "Auckland", postal_code: "1021" }, true],
    ["GB with a blank postcode", "GB", { street: "1 High St", city: "London", postal_code: "  " }, false],
    ["another country: street and city", "KE", { street: "Moi Ave", city: "Nairobi" }, true],
    ["no country", null, { street: "x", city: "y" }, false],
  ] as const)("%s: complete %s", (_name, iso, parts, complete) => {
    expect(isAddressComplete(iso, parts)).toBe(complete);
  });

  it("sends an empty street as text, other empty parts and parts not asked as null, and sums up the asked parts", () => {
    expect(addressBody("gb", { city: " London ", region: "Greater London", postal_code: "" })).toEqual({
      street: "",
      street_secondary: null,
      city: "London",
      region: null,
      postal_code: null,
      iso_country: "GB",
    });
    expect(addressSummary({ iso_country: "US", street: "1 Main St", city: "Austin", region: "TX", postal_code: "78701", street_secondary: "ignored" })).toBe("1 Main St, Austin, TX, 78701");
  });
});
