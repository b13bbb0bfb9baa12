import { afterEach, describe, expect, it } from "vitest";
import { reactionChips, rowsChanged, began, settled, syncedEmojiOf, type Overlays, type ReactionRow } from "./overlay";
import { pickReaction, reactionOverlays } from "./store";

const row = (userId: string, emoji: string, createdAt: number): ReactionRow => ({ userId, emoji, createdAt });

describe("reaction chips", () => {
  it("shows each user's latest emoji in reaction order, the viewer's last and replaced by the overlay", () => {
    const rows = [row("me", "👍", 1), row("ann", "🔥", 2), row("bob", "🔥", 3), row("ann", "❤️", 4)];
    expect(reactionChips(rows, "me", undefined)).toEqual([
      { emoji: "🔥", count: 1, mine: false },
      { emoji: "❤️", count: 1, mine: false },
      { emoji: "👍", count: 1, mine: true },
    ]);
    expect(reactionChips(rows, "me", { emoji: "🔥", inFlight: 1, seq: 1 })).toEqual([
      { emoji: "🔥", count: 2, mine: true },
      { emoji: "❤️", count: 1, mine: false },
    ]);
    expect(reactionChips(rows, "me", { emoji: null, inFlight: 1, seq: 1 }).some((c) => c.mine)).toBe(false);
  });
});

describe("overlay sequences", () => {
  type Step = ["pick", number, string | null] | ["answer", number, boolean, string | null] | ["rows", string | null];
  const run = (steps: Step[]): Overlays => {
    let state: Overlays = new Map();
    for (const step of steps) {
      if (step[0] === "pick") state = began(state, "m", step[2], step[1]);
      else if (step[0] === "answer") state = settled(state, "m", step[1], step[2], step[3]);
      else state = rowsChanged(state, "m", step[1]);
    }
    return state;
  };

  it.each<[string, Step[], string | null | undefined]>([
    ["a pick shows at once", [["pick", 1, "👍"]], "👍"],
    ["the rows agreeing after the answer drop it", [["pick", 1, "👍"], ["answer", 1, true, null], ["rows", "👍"]], undefined],
    ["rows that already agree when the last answer comes drop it", [["pick", 1, "👍"], ["rows", "👍"], ["answer", 1, true, "👍"]], undefined],
    ["two picks in flight keep the latest shown until both answer", [["pick", 1, "👍"], ["pick", 2, "❤️"], ["answer", 1, true, "👍"]], "❤️"],
    ["the latest failing drops it", [["pick", 1, "👍"], ["pick", 2, "❤️"], ["answer", 2, false, null]], undefined],
    ["an earlier failure keeps the latest", [["pick", 1, "👍"], ["pick", 2, "❤️"], ["answer", 1, false, null]], "❤️"],
    ["rows changing mid-flight leave it", [["pick", 1, "👍"], ["rows", "😂"]], "👍"],
    ["a later synced change beats an idle overlay", [["pick", 1, "👍"], ["answer", 1, true, null], ["rows", "😂"]], undefined],
    ["a removal agrees with no row", [["pick", 1, null], ["answer", 1, true, null]], undefined],
  ])("%s", (_name, steps, shown) => {
    const overlay = run(steps).get("m");
    expect(overlay === undefined ? undefined : overlay.emoji).toBe(shown);
  });

  it("the viewer's synced emoji is their latest row", () => {
    expect(syncedEmojiOf([row("me", "👍", 1), row("me", "🔥", 2), row("ann", "❤️", 3)], "me")).toBe("🔥");
    expect(syncedEmojiOf([row("ann", "❤️", 3)], "me")).toBeNull();
  });
});

describe("picking", () => {
  afterEach(() => reactionOverlays.reset());

  it("picking the current emoji removes it; a refused pick reverts and says why", async () => {
    const calls: string[] = [];
    const errors: string[] = [];
    let release!: () => void;
    const held = new Promise<void>((resolve) => (release = resolve));
    const pick = pickReaction({
      parentId: "m",
      shown: "👍",
      picked: "👍",
      add: async () => void calls.push("add"),
      remove: async (emoji) => {
        calls.push(`remove ${emoji}`);
        await held;
        throw new Error("no");
      },
      syncedMine: () => "👍",
      onError: (text) => errors.push(text),
    });
    expect(reactionOverlays.get().get("m")).toMatchObject({ emoji: null, inFlight: 1 });
    release();
    await pick;
    expect(calls).toEqual(["remove 👍"]);
    expect(errors).toEqual(["Failed to remove reaction"]);
    expect(reactionOverlays.get().has("m")).toBe(false);
  });
});
