import { beforeEach, describe, expect, it, vi } from "vitest";
import * as api from "../api";
import * as persist from "../db/access/persist";
import { findPhoneNumberByServerId, getBusinessHoursByPhoneNumber, syncPhoneNumberBusinessHoursFromAPI, syncPhoneNumberDetailsFromAPI } from "../db";
import { useEmptyDatabase } from "../db/testing";
import { writeBusinessHours } from "./businessHours";
import { numberWriteCalls, queuedNumberWrite } from "./numberWrites";
import { refreshNumberDetail } from "./useNumberRefresh";
import { createWriteQueue } from "./writeQueue";

vi.mock("../api", async (original) => {
  const actual = await original<typeof import("../api")>();
  return { ...actual, updatePhoneNumber: vi.fn(), updatePhoneNumberBusinessHours: vi.fn(), getPhoneNumber: vi.fn() };
});
vi.mock("../db/access/persist", () => ({ saveLocalDatabase: vi.fn() }));
const updatePhoneNumber = vi.mocked(api.updatePhoneNumber);
const updateHours = vi.mocked(api.updatePhoneNumberBusinessHours);
const getPhoneNumber = vi.mocked(api.getPhoneNumber);
const saveLocalDatabase = vi.mocked(persist.saveLocalDatabase);

useEmptyDatabase();

function deferred<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((a, b) => {
    resolve = a;
    reject = b;
  });
  return { promise, resolve, reject };
}

const number = (action: string) => ({ id: "pn1", team_id: "t", phone_number: "+15550100100", no_answer_action: { type: action } });
const hours = (enabled: boolean) => ({ id: "bh1", phone_number_id: "pn1", enabled, timezone: { id: "tz_east" }, days: [] });
const storedAction = async () => (await findPhoneNumberByServerId("pn1"))!.noAnswerAction;
const storedHoursOn = async () => (await getBusinessHoursByPhoneNumber("pn1"))!.enabled;

beforeEach(async () => {
  vi.clearAllMocks();
  saveLocalDatabase.mockResolvedValue();
  await syncPhoneNumberDetailsFromAPI([number("voicemail")]);
  await syncPhoneNumberBusinessHoursFromAPI(hours(true));
});

const WRITES = [
  {
    name: "a number write",
    reply: () => updatePhoneNumber.mockResolvedValue({ success: true, data: number("end_call") } as never),
    write: () => queuedNumberWrite("pn1", numberWriteCalls.update("pn1", { no_answer_action: { type: "end_call" } }), "Failed", createWriteQueue()),
    stored: async () => JSON.stringify(await storedAction()).includes("end_call"),
  },
  {
    name: "a business-hours write",
    reply: () => updateHours.mockResolvedValue({ success: true, data: hours(false) } as never),
    write: () => writeBusinessHours("pn1", { enabled: false }, createWriteQueue()),
    stored: async () => (await storedHoursOn()) === false,
  },
];

describe("a confirmed write", () => {
  it.each(WRITES)("$name answers success only once what it stored is on disk", async ({ reply, write, stored }) => {
    reply();
    const save = deferred<void>();
    let storedWhenSaved: boolean | null = null;
    saveLocalDatabase.mockImplementation(async () => {
      storedWhenSaved = await stored();
      return save.promise;
    });
    let answered = false;
    const result = write().then((r) => ((answered = true), r));
    await vi.waitFor(() => expect(saveLocalDatabase).toHaveBeenCalledTimes(1));
    await new Promise((r) => setTimeout(r, 0));
    expect(answered).toBe(false);
    expect(storedWhenSaved).toBe(true);
    save.resolve();
    expect(await result).toEqual({ success: true });
  });

  it.each(WRITES)("$name still answers success when the save to disk fails", async ({ reply, write, stored }) => {
    reply();
    saveLocalDatabase.mockRejectedValue(new Error("QuotaExceededError"));
    expect(await write()).toEqual({ success: true });
    expect(await stored()).toBe(true);
  });
});

describe("reading the number again", () => {
  it("stores the service's record, after a write already running and before a write asked for later", async () => {
    const queue = createWriteQueue();
    const first = deferred<unknown>();
    const second = deferred<unknown>();
    updatePhoneNumber.mockImplementationOnce((() => first.promise) as never);
    updatePhoneNumber.mockImplementationOnce((() => second.promise) as never);
    getPhoneNumber.mockImplementation((() => Promise.resolve({ success: true, data: number("ai_receptionist") })) as never);
    const writing = queuedNumberWrite("pn1", numberWriteCalls.update("pn1", { no_answer_action: { type: "end_call" } }), "Failed", queue);
    const reading = refreshNumberDetail("pn1", queue);
    const later = queuedNumberWrite("pn1", numberWriteCalls.update("pn1", { no_answer_action: { type: "voicemail" } }), "Failed", queue);
    await new Promise((r) => setTimeout(r, 0));
    expect(getPhoneNumber).not.toHaveBeenCalled();
    first.resolve({ success: true, data: number("end_call") });
    await reading;
    expect(JSON.stringify(await storedAction())).toContain("ai_receptionist");
    second.resolve({ success: true, data: number("voicemail") });
    await later;
    // The later write is sent only once the read has answered.
    expect(getPhoneNumber.mock.invocationCallOrder[0]).toBeLessThan(updatePhoneNumber.mock.invocationCallOrder[1]!);
    expect(JSON.stringify(await storedAction())).toContain("voicemail");
  });

  it("leaves the stored number as it was when the reply holds no record", async () => {
    getPhoneNumber.mockResolvedValue({ success: true } as never);
    await refreshNumberDetail("pn1", createWriteQueue());
    expect(JSON.stringify(await storedAction())).toContain("voicemail");
  });
});
