import { describe, expect, it } from "vitest";
import { requirementLabel, standingTexts, verificationStanding, whoFiles, type RequirementsCheck } from "./standing";

const check = (blocking: RequirementsCheck["blocking"]): RequirementsCheck => ({ iso_country: "GB", number_type: "local", known: true, satisfied: false, blocking, optional: [] });

describe("verification standing and its texts", () => {
  it.each([
    ["no profile", whoFiles(false, true), null, null, null],
    ["a member", whoFiles(true, false), null, "Ask an admin to upload your documents to lift the call limits.", null],
    ["an admin, no check yet", whoFiles(true, true), null, "Upload your documents to lift the call limits.", "Upload documents"],
    [
      "an item missing",
      "file",
      check([{ name: "business_name", state: "missing" }, { name: "address_in_gb", state: "pending" }]),
      "Upload your documents to lift the call limits.",
      "Upload documents",
    ],
    [
      "all sent",
      "file",
      check([{ name: "business_name", state: "pending" }, { name: "website", state: "under_review" }]),
      "Your documents are with our reviewers; the call limits lift once they're approved.",
      "View",
    ],
    [
      "one refused (refusal outranks missing)",
      "file",
      check([{ name: "proof", title: "Proof of address", state: "rejected" }, { name: "website", state: "missing" }]),
      "Your proof of address was refused. Replace it to lift the call limits.",
      "Replace",
    ],
    [
      "two refused",
      "file",
      check([{ name: "business_name", state: "rejected" }, { name: "address_in_gb", state: "rejected" }]),
      "2 of your documents were refused. Replace them to lift the call limits.",
      "Replace",
    ],
  ] as const)("%s", (_name, filer, reply, detail, action) => {
    expect(standingTexts(verificationStanding(filer, reply as RequirementsCheck | null))).toEqual({ detail, action });
  });

  it.each([
    [{ name: "address_in_gb" }, "An address in GB"],
    [{ name: "registration_number" }, "Registration number"],
    [{ name: "x", title: "Company register extract" }, "Company register extract"],
  ])("labels %o as %s", (requirement, label) => {
    expect(requirementLabel(requirement)).toBe(label);
  });
});
