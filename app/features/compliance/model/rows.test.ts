import { describe, expect, it } from "vitest";
import { addressGroups, bundleRows, documentRow, factRow } from "./rows";

const at = "2026-03-04T10:00:00Z";
const address = (id: string, iso: string, status: string, reason: string | null = null) => ({
  id, iso_country: iso, street: `${id} Street`, city: "Town", postal_code: "1", status, rejection_reason: reason, created_at: at, updated_at: at, reviewed_at: status === "pending" ? null : at,
});

describe("compliance tab rows", () => {
  it("groups addresses by country, approved then pending then refused; the first answers, the rest are spares", () => {
    const groups = addressGroups([address("a", "NZ", "pending"), address("b", "GB", "rejected", "Not a street address."), address("c", "GB", "pending"), address("d", "GB", "rejected")], "en-GB");
    expect(groups.map((g) => g.iso)).toEqual(["GB", "NZ"]);
    expect(groups[0]!.rows.map((r) => [r.key, r.detail, r.badge])).toEqual([
      ["c", "Answering for United Kingdom · with our reviewers since 4 Mar", "pending"],
      ["b", "Refused — Not a street address. · rejected 4 Mar", "refused"],
      ["d", "Spare — takes over only if the one above is refused · rejected 4 Mar", "refused"],
    ]);
  });

  it.each([
    ["a pending fact", { id: "f", field: "business_name", value: "Quill", status: "pending", updated_at: at }, "Business name", "Quill · with our reviewers since 4 Mar"],
    ["a refused fact with a reason", { id: "f", field: "vat_id", value: "GB1", status: "rejected", rejection_reason: "Not found" }, "Vat id", "GB1 · Not found"],
  ])("%s", (_name, fact, title, detail) => {
    expect(factRow(fact, "en-GB")).toMatchObject({ title, detail });
  });

  it("documents and submissions", () => {
    expect(documentRow({ id: "d", document_type: "utility_bill", file_name: "bill.pdf", iso_country: "GB", status: "approved", reviewed_at: at }, "en-GB")).toMatchObject({
      title: "Utility bill",
      detail: "bill.pdf · GB · approved 4 Mar",
      badge: "approved",
    });
    const rows = bundleRows(
      [
        { provider: "p", iso_country: "GB", number_type: "local", end_user_type: "business", status: "rejected", rejection_reason: "Blurry scan", updated_at: at },
        { provider: "p", iso_country: "DE", number_type: "toll-free", end_user_type: "individual", status: "pending_review", updated_at: at },
        { provider: "p", iso_country: "AU", number_type: "mobile", end_user_type: "business", status: "draft", updated_at: at },
      ],
      "en-GB",
    );
    expect(rows.map((r) => [r.title, r.detail])).toEqual([
      ["Australia", "Mobile · Business · assembled 4 Mar, not sent yet"],
      ["Germany", "Toll-free · Individual · with the provider since 4 Mar"],
      ["United Kingdom", 'Local · Business · refused 4 Mar — "Blurry scan"'],
    ]);
  });
});
