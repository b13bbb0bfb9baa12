import { beforeEach, describe, expect, it, vi } from "vitest";
import * as api from "../api";
import { findPhoneNumberByServerId, getBusinessHoursByPhoneNumber, syncPhoneNumberBusinessHoursFromAPI, syncPhoneNumberDetailsFromAPI } from "../db";
import { useEmptyDatabase } from "../db/testing";
import { unsetBusinessHours, writeBusinessHours } from "./businessHours";
import { numberWriteCalls, queuedNumberWrite } from "./numberWrites";
import { createWriteQueue } from "./writeQueue";
import { weekFromService, weekToService } from "../schedule/weeklyHours";

vi.mock("../api", async (original) => {
  const actual = await original<typeof import("../api")>();
  return { ...actual, updatePhoneNumber: vi.fn(), updatePhoneNumberBusinessHours: vi.fn() };
});
const updatePhoneNumber = vi.mocked(api.updatePhoneNumber);
const updateHours = vi.mocked(api.updatePhoneNumberBusinessHours);

useEmptyDatabase();

/** A reply the test sends when it chooses. */
function deferred<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((a, b) => {
    resolve = a;
    reject = b;
  });
  return { promise, resolve, reject };
}

const record = (status: boolean) => ({ id: "pn1", team_id: "t", phone_number: "+15550100100", status });

beforeEach(async () => {
  vi.clearAllMocks();
  await syncPhoneNumberDetailsFromAPI([record(true)]);
});

describe("number write queue", () => {
  it("sends the second write only after the first settled, so replies in reverse order leave the last write stored", async () => {
    const queue = createWriteQueue();
    const replies = [deferred<unknown>(), deferred<unknown>()];
    let calls = 0;
    updatePhoneNumber.mockImplementation((() => replies[calls++]!.promise) as never);
    const first = queuedNumberWrite("pn1", numberWriteCalls.update("pn1", { status: false }), "x", queue);
    const second = queuedNumberWrite("pn1", numberWriteCalls.update("pn1", { status: true }), "x", queue);
    await vi.waitFor(() => expect(calls).toBe(1));
    // The second is not on the wire while the first is.
    await Promise.resolve();
    expect(calls).toBe(1);
    replies[0]!.resolve({ success: true, data: record(false) });
    await first;
    await vi.waitFor(() => expect(calls).toBe(2));
    replies[1]!.resolve({ success: true, data: record(true) });
    expect(await second).toEqual({ success: true });
    expect((await findPhoneNumberByServerId("pn1"))!.status).toBe(true);
    expect(updatePhoneNumber.mock.calls.map((c) => c[1])).toEqual([{ status: false }, { status: true }]);
  });

  it("a failed first write lets the second land", async () => {
    const queue = createWriteQueue();
    updatePhoneNumber
      .mockImplementationOnce((() => Promise.reject(new Error("network down"))) as never)
      .mockImplementationOnce((() => Promise.resolve({ success: true, data: record(false) })) as never);
    const [a, b] = await Promise.all([
      queuedNumberWrite("pn1", numberWriteCalls.update("pn1", { status: false }), "Failed to update phone number", queue),
      queuedNumberWrite("pn1", numberWriteCalls.update("pn1", { status: false }), "Failed to update phone number", queue),
    ]);
    expect(a).toEqual({ success: false, error: "network down" });
    expect(b).toEqual({ success: true });
    expect((await findPhoneNumberByServerId("pn1"))!.status).toBe(false);
  });

  it("numbers do not wait for each other", async () => {
    const queue = createWriteQueue();
    const hold = deferred<void>();
    const ran: string[] = [];
    void queue.run("a", async () => {
      await hold.promise;
      ran.push("a");
    });
    await queue.run("b", async () => void ran.push("b"));
    expect(ran).toEqual(["b"]);
    hold.resolve();
  });
});

describe("business-hours writes", () => {
  const hours = (days: unknown[], special: unknown[] = []) => ({
    id: "bh1",
    phone_number_id: "pn1",
    enabled: true,
    timezone: { id: "tz_east", name: "Eastern", utc_offset: "-05:00" },
    days,
    special_dates: special,
    out_of_hours_action: { type: "voicemail", voicemail_id: "vm1" },
  });
  const monday = { day_of_week: "Monday", closed_all_day: false, from_time: "09:00", to_time: "17:00" };

  it("two quick edits both land, the second built from the record the first stored", async () => {
    await syncPhoneNumberBusinessHoursFromAPI(hours([monday]));
    const queue = createWriteQueue();
    updateHours.mockImplementation(((_id: string, body: Record<string, unknown>) =>
      Promise.resolve({ success: true, data: { ...hours(body.days as unknown[], (body.special_dates as unknown[]) ?? []), enabled: body.enabled } })) as never);
    const dates = [{ name: "X", start_date: "2030-01-01", end_date: "2030-01-01", closed_all_day: true, from_time: null, to_time: null, every_year: false }];
    const [a, b] = await Promise.all([
      writeBusinessHours("pn1", { enabled: false }, queue),
      writeBusinessHours("pn1", { special_dates: dates }, queue),
    ]);
    expect([a, b]).toEqual([{ success: true }, { success: true }]);
    const bodies = updateHours.mock.calls.map((c) => c[1] as Record<string, unknown>);
    // A stored record without some days still writes all seven, the missing ones closed.
    const week = weekToService(weekFromService([monday]));
    expect(week).toHaveLength(7);
    expect(bodies[0]).toEqual({ enabled: false, timezone_id: "tz_east", days: week });
    // Only what changed is laid over the stored record; enabled comes from the first write's reply.
    expect(bodies[1]).toEqual({ enabled: false, timezone_id: "tz_east", days: week, special_dates: dates });
    const row = await getBusinessHoursByPhoneNumber("pn1");
    expect([row!.enabled, row!.specialDates]).toEqual([false, dates]);
  });

  it("fails without a stored record and sends nothing", async () => {
    expect(await writeBusinessHours("pn1", { enabled: false }, createWriteQueue())).toEqual({ success: false, error: "Business hours haven't loaded yet" });
    expect(updateHours).not.toHaveBeenCalled();
  });

  it("a number the service holds none for writes from the empty start, and stores what comes back", async () => {
    updateHours.mockImplementation(((_id: string, body: Record<string, unknown>) => Promise.resolve({ success: true, data: { ...hours(body.days as unknown[]), enabled: body.enabled } })) as never);
    const start = unsetBusinessHours([{ id: "tz_east", name: "Eastern", utc_offset: "-05:00", timezone_identifier: "America/New_York" }], "America/New_York");
    expect(await writeBusinessHours("pn1", { enabled: true }, createWriteQueue(), start)).toEqual({ success: true });
    const week = weekToService(weekFromService([]));
    expect(week.every((d) => d.closed_all_day)).toBe(true);
    expect(updateHours.mock.calls[0]![1]).toEqual({ enabled: true, timezone_id: "tz_east", days: week });
    expect((await getBusinessHoursByPhoneNumber("pn1"))!.enabled).toBe(true);
  });

  const zones = [
    { id: "tz_berlin", name: "Berlin", utc_offset: "+01:00", timezone_identifier: "Europe/Berlin" },
    { id: "tz_tokyo", name: "Tokyo", utc_offset: "+09:00", timezone_identifier: "Asia/Tokyo" },
  ];
  it.each<[string, typeof zones, string, string | null]>([
    ["the device's own zone when listed", zones, "Asia/Tokyo", "tz_tokyo"],
    ["else the first listed", zones, "UTC", "tz_berlin"],
    ["none while the list is empty", [], "Asia/Tokyo", null],
  ])("the empty start is switched off, every day closed, ending calls out of hours, in %s", (_name, list, device, zone) => {
    const start = unsetBusinessHours(list, device);
    expect(start).toMatchObject({ enabled: false, days: [], outOfHoursAction: { type: "end_call" }, specialDates: [] });
    expect(start.timezone.id).toBe(zone);
  });
});
