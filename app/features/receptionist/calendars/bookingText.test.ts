import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { blockedButtonText, bookingBody, dayText, durationText, initialBookingForm, periodOf, periodText, samePeriod, statusText, type CalendarTarget, type Connection, type NumberBooking } from "./bookingText";

describe("texts", () => {
  it.each([
    [0, "None"],
    [15, "15 minutes"],
    [45, "45 minutes"],
    [60, "1 hour"],
    [90, "90 minutes"],
    [120, "2 hours"],
  ])("%i minutes read %s", (n, text) => expect(durationText(n)).toBe(text));

  it.each([
    [1, "1 day"],
    [7, "7 days"],
  ])("%i days read %s", (n, text) => expect(dayText(n)).toBe(text));

  it.each([
    [{ state: "reconnect", stateReason: "The key was revoked" }, "The key was revoked"],
    [{ state: "reconnect", stateReason: null }, "Needs reconnecting"],
    [{ state: "off", stateReason: null }, "Turned off"],
    [{ state: "on", stateReason: null }, null],
  ])("status of %j", (c, text) => expect(statusText(c)).toBe(text));
});

describe("the form", () => {
  const google: Connection = { id: "g", provider: "google", account: "a", state: "on", stateReason: null };
  const calcom: Connection = { id: "c", provider: "calcom", account: "b", state: "on", stateReason: null };
  const booking: NumberBooking = { connection_id: "c", target_ref: "evt", target_label: "Consult", duration_minutes: 60, conflict_refs: [], buffer_minutes: 0, minimum_notice_minutes: 30, increment_minutes: 5, window_days: 7, blocked_periods: [{ from: "2026-12-24", to: "2026-12-26" }] };
  it("a number without booking starts on the defaults and the first connection", () => {
    expect(initialBookingForm(null, [google, calcom])).toEqual({ connectionId: "g", targetRef: null, targetLabel: null, duration: 30, conflicts: [], buffer: 30, notice: 120, increment: 15, window: 60, blocked: [] });
    expect(initialBookingForm(booking, [google, calcom])).toMatchObject({ connectionId: "c", targetRef: "evt", duration: 60, buffer: 0 });
    // A booking whose connection is gone keeps its rules but not its target.
    expect(initialBookingForm(booking, [google])).toMatchObject({ connectionId: "g", targetRef: null, buffer: 0 });
    expect(initialBookingForm(null, []).connectionId).toBeNull();
  });

  const targets: CalendarTarget[] = [
    { reference: "evt", label: "Consult", writable: true, duration_minutes: 45 },
    { reference: "open", label: "Open", writable: true, duration_minutes: null },
    { reference: "ro", label: "Holidays", writable: false, duration_minutes: null },
  ];
  const form = initialBookingForm(null, [calcom]);
  it.each([
    ["no target chosen", { ...form }, "Choose what this number books into"],
    ["a target the connection lacks", { ...form, targetRef: "gone" }, "Choose what this number books into"],
  ])("%s is refused", (_, f, text) => expect(bookingBody(f, targets)).toBe(text));

  it("an event type of 45 minutes sends 45 whatever the select held; the booked target is always a conflict", () => {
    expect(bookingBody({ ...form, targetRef: "evt", duration: 90, conflicts: ["ro", "evt", "gone"] }, targets)).toMatchObject({ duration_minutes: 45, target_label: "Consult", conflict_refs: ["evt", "ro"] });
    expect(bookingBody({ ...form, targetRef: "open", duration: 90 }, targets)).toMatchObject({ duration_minutes: 90, conflict_refs: ["open"] });
  });
});

// West of Greenwich a day read as an instant falls on the day before; east of
// it a local midnight is the previous day in UTC. Both zones must show the day.
describe.each(["America/Los_Angeles", "Asia/Tokyo"])("blocked periods are calendar days in %s", (zone) => {
  const before = process.env.TZ;
  beforeAll(() => {
    process.env.TZ = zone;
  });
  afterAll(() => {
    process.env.TZ = before;
  });

  it.each([
    ["one day", "2026-03-08", "", { from: "2026-03-08", to: "2026-03-08" }],
    ["a stretch", "2026-03-08", "2026-03-10", { from: "2026-03-08", to: "2026-03-10" }],
    ["an end before the start", "2026-03-08", "2026-03-07", null],
    ["no start", "", "2026-03-07", null],
  ])("%s", (_, from, to, period) => expect(periodOf(from, to)).toEqual(period));

  it("the same period twice is the same", () => {
    expect(samePeriod(periodOf("2026-03-08", "")!, periodOf("2026-03-08", "2026-03-08")!)).toBe(true);
  });

  it.each([
    [[], "None"],
    [[{ from: "2026-01-01", to: "2026-01-01" }], "Jan 1"],
    [[{ from: "2026-12-24", to: "2026-12-26" }], "Dec 24 – Dec 26"],
    [[{ from: "2026-01-01", to: "2026-01-01" }, { from: "2026-02-01", to: "2026-02-02" }], "2 periods"],
  ])("the button for %j reads %s", (periods, text) => expect(blockedButtonText(periods)).toBe(text));

  it("the list shows years and joins a range with a long dash", () => {
    expect(periodText({ from: "2026-01-01", to: "2026-01-01" })).toBe("Jan 1, 2026");
    expect(periodText({ from: "2026-12-31", to: "2027-01-02" })).toBe("Dec 31, 2026 — Jan 2, 2027");
  });
});
