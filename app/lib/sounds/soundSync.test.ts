import { describe, expect, it } from "vitest";
import { database } from "../db/database";
import type { Sound } from "../db";
import { useEmptyDatabase } from "../db/testing";
import { syncSoundFromAPI } from "../db/tables/teamMedia";
import { syncTeamSounds, type ListSounds } from "./soundSync";

useEmptyDatabase();

const sound = (id: string, saved = true) => ({ id, team_id: "team_1", name: id, audio_url: `https://x/${id}`, duration: 3, saved });
const stored = async () => (await database.get<Sound>("sounds").query().fetch()).map((r) => r.serverId).sort();

/** A paged list: two sounds a page, anchors "p1", "p2" … */
function pagedList(all: ReturnType<typeof sound>[], { failAt }: { failAt?: number } = {}): ListSounds & { anchors: Array<string | undefined> } {
  const anchors: Array<string | undefined> = [];
  const read = async (_length: number, anchor: string | undefined) => {
    anchors.push(anchor);
    const page = anchor ? Number(anchor.slice(1)) : 0;
    if (failAt === page) return { success: false, message: "Service down" };
    const items = all.slice(page * 2, page * 2 + 2);
    return { success: true, data: { voicemails: items, next_anchor: page * 2 + 2 < all.length ? `p${page + 1}` : null } };
  };
  return Object.assign(read as ListSounds, { anchors });
}

describe("sound library sync", () => {
  it("reads every page by its anchor and stores each sound", async () => {
    const list = pagedList([sound("a"), sound("b"), sound("c"), sound("d"), sound("e")]);
    expect(await syncTeamSounds(list)).toEqual({ totalCount: 5, removed: 0 });
    expect(list.anchors).toEqual([undefined, "p1", "p2"]);
    expect(await stored()).toEqual(["a", "b", "c", "d", "e"]);
  });

  it("once the whole list is read, library sounds deleted elsewhere go; other sounds stay", async () => {
    await syncSoundFromAPI(sound("gone"));
    await syncSoundFromAPI(sound("tts_clip", false));
    await syncSoundFromAPI(sound("a"));
    const result = await syncTeamSounds(pagedList([sound("a"), sound("b"), sound("c")]), () => Date.now() + 1);
    expect(result.removed).toBe(1);
    expect(await stored()).toEqual(["a", "b", "c", "tts_clip"]);
  });

  it("a sound stored after the read began stays", async () => {
    const list: ListSounds = async () => {
      await syncSoundFromAPI(sound("just_added"));
      return { success: true, data: { voicemails: [sound("a")], next_anchor: null } };
    };
    await syncTeamSounds(list, () => Date.now() - 1_000);
    expect(await stored()).toEqual(["a", "just_added"]);
  });

  it("a read that stops part-way leaves the rows it did not see", async () => {
    await syncSoundFromAPI(sound("old"));
    await expect(syncTeamSounds(pagedList([sound("a"), sound("b"), sound("c")], { failAt: 1 }), () => Date.now() + 1)).rejects.toThrow("Service down");
    expect(await stored()).toEqual(["a", "b", "old"]);
  });
});
