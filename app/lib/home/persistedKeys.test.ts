import { beforeEach, describe, expect, it, vi } from "vitest";

beforeEach(() => {
  localStorage.clear();
  vi.resetModules();
  vi.spyOn(console, "error").mockImplementation(() => {});
});

const stored = (state: unknown) => JSON.stringify({ state, version: 0 });

async function load() {
  return import("./index");
}

describe("each sidebar key read back from bad text", () => {
  it.each<[string, string, (m: Awaited<ReturnType<typeof load>>) => unknown, unknown]>([
    ["order: text where a list belongs", stored({ order: "team" }), (m) => m.sectionOrderStore.getState().order, ["numbers", "views", "team", "call_queues"]],
    ["order: not JSON", "{oops", (m) => m.sectionOrderStore.getState().order, ["numbers", "views", "team", "call_queues"]],
    ["order: null state", stored(null), (m) => m.sectionOrderStore.getState().order, ["numbers", "views", "team", "call_queues"]],
    ["shown inboxes: an object", stored({ saved: { a: 1 } }), (m) => m.shownInboxesStore.getState().saved, null],
    ["shown inboxes: mixed list", stored({ saved: ["n1", 4, null, "n1", "n2"] }), (m) => m.shownInboxesStore.getState().saved, ["n1", "n2"]],
    ["row counts: a billion", stored({ counts: { inboxes: 1e9, team: -3 } }), (m) => m.rowCountsStore.getState().counts, { inboxes: 30, team: 0 }],
    ["row counts: text and NaN", stored({ counts: { inboxes: "9", team: null } }), (m) => m.rowCountsStore.getState().counts, { inboxes: 1, team: 1 }],
    ["row counts: a list", stored({ counts: [5, 5] }), (m) => m.rowCountsStore.getState().counts, { inboxes: 1, team: 1 }],
    ["collapsed: text", stored({ collapsed: "yes", yielded: true }), (m) => m.sidebarCollapseStore.getState(), expect.objectContaining({ collapsed: false, yielded: false })],
    ["active number: a number", stored({ activeNumberId: 7 }), (m) => m.activeNumberStore.getState().activeNumberId, null],
  ])("%s", async (name, text, read, expected) => {
    const key = name.startsWith("order")
      ? "quillmere-sidebar-sections"
      : name.startsWith("shown")
        ? "quillmere-shown-inboxes"
        : name.startsWith("row")
          ? "quillmere-sidebar-row-counts"
          : name.startsWith("collapsed")
            ? "quillmere-sidebar-collapsed"
            : "quillmere-active-number";
    localStorage.setItem(key, text);
    expect(read(await load())).toEqual(expected);
  });
});

describe("legacy seeds", () => {
  it.each<[string, string | null, string | null, unknown]>([
    ["order from the legacy key, normalised", null, JSON.stringify(["team", "x", "numbers"]), ["team", "numbers", "views", "call_queues"]],
    ["a corrupt legacy order is ignored", null, "[not json", ["numbers", "views", "team", "call_queues"]],
    ["the new key wins over the legacy one", stored({ order: ["call_queues"] }), JSON.stringify(["team"]), ["call_queues", "numbers", "views", "team"]],
  ])("%s", async (_name, current, legacy, expected) => {
    if (current !== null) localStorage.setItem("quillmere-sidebar-sections", current);
    if (legacy !== null) localStorage.setItem("quillmere-sidebar-section-order", legacy);
    expect((await load()).sectionOrderStore.getState().order).toEqual(expected);
  });

  it.each<[string, string | null, string | null, unknown]>([
    ["shown numbers from the legacy key", null, JSON.stringify(["n2", "n1"]), ["n2", "n1"]],
    ["a corrupt legacy list is ignored", null, "{", null],
    ["legacy text that is not a list", null, JSON.stringify("n1"), null],
    ["the new key wins", stored({ saved: ["n3"] }), JSON.stringify(["n1"]), ["n3"]],
  ])("%s", async (_name, current, legacy, expected) => {
    if (current !== null) localStorage.setItem("quillmere-shown-inboxes", current);
    if (legacy !== null) localStorage.setItem("quillmere-shown-numbers", legacy);
    expect((await load()).shownInboxesStore.getState().saved).toEqual(expected);
  });
});

describe("stored inbox choices", () => {
  it("save with one member stores the team chat id; showPurchased stops at five numbers", async () => {
    const { shownInboxesStore, TEAM_CHAT_ID } = await load();
    shownInboxesStore.getState().save(["a", "b", "c", "d"], 1);
    expect(shownInboxesStore.getState().saved).toEqual(["a", "b", "c", "d", TEAM_CHAT_ID]);
    shownInboxesStore.getState().showPurchased("e");
    expect(shownInboxesStore.getState().saved).toEqual(["a", "b", "c", "d", "e", TEAM_CHAT_ID]);
    shownInboxesStore.getState().showPurchased("f");
    expect(shownInboxesStore.getState().saved).toEqual(["a", "b", "c", "d", "e", TEAM_CHAT_ID]);
    expect(JSON.parse(localStorage.getItem("quillmere-shown-inboxes")!).state.saved).toHaveLength(6);
  });
});
