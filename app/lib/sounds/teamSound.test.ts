// The library's order and times come from the service's instants, whatever
// zone the machine is in: run in a zone far from UTC, on a half hour.
process.env.TZ = "Asia/Kolkata";

import { describe, expect, it } from "vitest";
import { database } from "../db/database";
import type { Sound } from "../db";
import { useEmptyDatabase } from "../db/testing";
import { syncSoundsFromAPI } from "../db/tables/teamMedia";
import { librarySounds, teamSoundFromRow } from "./teamSound";

useEmptyDatabase();

const sound = (id: string, created_at: string | undefined) => ({ id, team_id: "team_1", name: id, audio_url: `https://x/${id}`, duration: 3, saved: true, created_at, updated_at: created_at });
const library = async () => librarySounds((await database.get<Sound>("sounds").query().fetch()).map(teamSoundFromRow));

describe("library sounds in a zone away from UTC", () => {
  it("runs in that zone", () => {
    expect(new Date(Date.UTC(2026, 2, 10, 12)).getTimezoneOffset()).toBe(-330);
  });

  it("keeps each sound's service instant and lists the newest first, across the local midnight", async () => {
    // 18:00 and 19:00 UTC fall either side of midnight in the zone (23:30 and 00:30);
    // the third is given with an offset of its own.
    await syncSoundsFromAPI([sound("evening", "2026-03-10T18:00:00Z"), sound("later", "2026-03-10T19:00:00.000Z"), sound("offset", "2026-03-10T20:30:00+01:00")]);
    const sounds = await library();
    expect(sounds.map((s) => [s.id, new Date(s.createdAt).toISOString()])).toEqual([
      ["offset", "2026-03-10T19:30:00.000Z"],
      ["later", "2026-03-10T19:00:00.000Z"],
      ["evening", "2026-03-10T18:00:00.000Z"],
    ]);
  });

  it("falls back to the store time, an instant too, for a sound without a service time", async () => {
    const before = Date.now();
    await syncSoundsFromAPI([sound("undated", undefined)]);
    const [undated] = await library();
    expect(undated!.createdAt).toBeGreaterThanOrEqual(before);
    expect(undated!.createdAt).toBeLessThanOrEqual(Date.now());
  });
});
