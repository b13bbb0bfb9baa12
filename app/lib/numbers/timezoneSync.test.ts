import { beforeEach, describe, expect, it, vi } from "vitest";
import * as api from "../api";
import { database, syncTimezonesFromAPI, type Timezone } from "../db";
import { useEmptyDatabase } from "../db/testing";
import { syncTimezones } from "./timezoneSync";

vi.mock("../api", async (original) => {
  const actual = await original<typeof import("../api")>();
  return { ...actual, timezonesHandler: vi.fn() };
});
const timezonesHandler = vi.mocked(api.timezonesHandler);

useEmptyDatabase();

const zone = (id: string, name: string) => ({ id, name, utc_offset: "+00:00", timezone_identifier: "Etc/UTC" });
const stored = async () => (await database.get<Timezone>("timezones").query().fetch()).map((z) => z.serverId).sort();

beforeEach(async () => {
  vi.clearAllMocks();
  await syncTimezonesFromAPI([zone("tz_a", "A"), zone("tz_b", "B")]);
});

describe("timezone sync", () => {
  it("upserts the listed zones and drops the ones no longer listed", async () => {
    timezonesHandler.mockResolvedValue({ success: true, data: { timezones: [zone("tz_b", "B"), zone("tz_c", "C")] } } as never);
    expect(await syncTimezones()).toBe(2);
    expect(await stored()).toEqual(["tz_b", "tz_c"]);
  });

  it.each([
    ["an empty list", { timezones: [] }],
    ["a reply without the list", ["UTC", "Europe/London"]],
  ])("keeps the stored zones on %s", async (_name, data) => {
    timezonesHandler.mockResolvedValue({ success: true, data } as never);
    expect(await syncTimezones()).toBe(0);
    expect(await stored()).toEqual(["tz_a", "tz_b"]);
  });
});
