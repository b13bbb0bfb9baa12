import { describe, expect, it } from "vitest";
import { factLabel } from "../compliance/records";
import { uploadRefusal } from "../compliance/uploads";
import { agentStatus, distributionLabel } from "../queues";
import { registrationTexts, trackPosition, type RegistrationStatus } from "../texting/registration";
import { HOSTILE_KEYS, hasOwn, own } from "./own";

describe("lookups keyed by outside strings", () => {
  it.each(HOSTILE_KEYS)("own and hasOwn see only a table's own entries: %s", (key) => {
    const table: Record<string, number> = { a: 1 };
    expect(own(table, key)).toBeUndefined();
    expect(hasOwn(table, key)).toBe(false);
    expect(own({ [key]: 2 }, key)).toBe(2);
  });

  // Each lookup the pages make from a service value, a name or a status: a
  // hostile key answers as any unknown key does, never with an inherited member.
  it.each(HOSTILE_KEYS)("%s is an unknown key in every table", (key) => {
    expect(factLabel(key)).toMatch(/^[A-Za-z ]+$/);
    expect(distributionLabel(key)).toBe(key);
    expect(agentStatus({ userId: "u", unreachable: key as never })).toEqual({ label: key, tone: "grey" });
    expect(registrationTexts(key)).toBe(registrationTexts("draft"));
    expect(trackPosition(key as RegistrationStatus)).toBe(0);
    expect(uploadRefusal({ name: `scan.${key}`, type: "", size: 1 })).toBe("Only PDF, JPEG or PNG files can be sent.");
  });
});
