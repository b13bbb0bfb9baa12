import { describe, expect, it } from "vitest";
import { callRowCache } from "./rowCache";

const context = { contactNames: new Map<string, string>(), viewerUserId: "me", canPlayRecordings: true };
const record = (id: string, more: Record<string, unknown> = {}) => ({
  id,
  server_id: `srv-${id}`,
  direction: "incoming",
  created_at: 1_700_000_000_000,
  missed: false,
  is_voicemail: false,
  is_ai_handled: false,
  phone_e164: "+15550100001",
  formatted_number: "(555) 010-0001",
  kind: "pstn",
  ...more,
});

describe("rows kept between windows", () => {
  it("keeps the rows of unchanged records and remakes those changed in place, added or given another column", () => {
    const rowsOf = callRowCache(context);
    const a = record("a");
    const b = record("b");
    const [rowA, rowB] = rowsOf([a, b]);

    // A longer window: the first two rows are the same objects.
    const c = record("c");
    const longer = rowsOf([a, b, c]);
    expect(longer[0]).toBe(rowA);
    expect(longer[1]).toBe(rowB);

    // The store updates its records in place: the change must still show.
    a.missed = true;
    const changed = rowsOf([a, b, c]);
    expect(changed[0]).not.toBe(rowA);
    expect(changed[0]!.status.kind).toBe("missed");
    expect(changed[1]).toBe(rowB);

    // A column that appears on the record counts as a change too.
    const withSummary = { ...b, summary: "Asked about the order" };
    const [, rowB2] = rowsOf([a, withSummary]);
    expect(rowB2).not.toBe(rowB);
    expect(rowB2!.summary).toBe("Asked about the order");
  });
});
