import { beforeEach, describe, expect, it, vi } from "vitest";
import { collapseSteps, type SidebarCollapseFields } from "./sidebarCollapseStore";

const start: SidebarCollapseFields = { collapsed: false, panelWantsRoom: false, yielded: false, keepOpen: false };

type Step = "collapse" | "expand" | "toggle" | "room on" | "room off";
function run(steps: Step[], from: SidebarCollapseFields = start): SidebarCollapseFields {
  return steps.reduce<SidebarCollapseFields>((s, step) => {
    const next =
      step === "collapse"
        ? collapseSteps.collapse()
        : step === "expand"
          ? collapseSteps.expand(s)
          : step === "toggle"
            ? collapseSteps.toggle(s)
            : collapseSteps.setPanelWantsRoom(s, step === "room on");
    return { ...s, ...next };
  }, from);
}

describe("sidebar collapse sequences", () => {
  it.each<[string, Step[], Partial<SidebarCollapseFields>]>([
    // A panel at 1500 px wants room: an expanded sidebar yields, and comes back when the panel closes.
    ["panel opens at 1500 px", ["room on"], { collapsed: true, yielded: true, panelWantsRoom: true }],
    ["panel closes again", ["room on", "room off"], { collapsed: false, yielded: false, panelWantsRoom: false }],
    // Collapsed by the user beforehand: stays collapsed after the panel closes.
    ["collapsed by the user first", ["collapse", "room on", "room off"], { collapsed: true, yielded: false }],
    // At 1800 px the panel never wants room: nothing changes.
    ["1800 px: no room wanted", ["room off"], start],
    // The user opens the sidebar while the panel wants room: it stays open, and later panels leave it open.
    ["opened while the panel wants room", ["room on", "expand"], { collapsed: false, keepOpen: true, yielded: false }],
    ["kept open across the next panel", ["room on", "expand", "room off", "room on"], { collapsed: false, keepOpen: true, panelWantsRoom: true }],
    ["toggle collapses", ["toggle"], { collapsed: true, yielded: false }],
    ["toggle twice expands", ["toggle", "toggle"], { collapsed: false }],
    ["turning room on twice changes nothing more", ["room on", "room on"], { collapsed: true, yielded: true }],
  ])("%s", (_name, steps, expected) => {
    expect(run(steps)).toMatchObject(expected);
  });
});

describe("the stored collapse state", () => {
  beforeEach(() => {
    localStorage.clear();
    vi.resetModules();
  });

  it("stores only a collapse the user chose; a restart after a yield opens expanded", async () => {
    const { sidebarCollapseStore, SIDEBAR_COLLAPSED_KEY } = await import("./sidebarCollapseStore");
    sidebarCollapseStore.getState().setPanelWantsRoom(true);
    expect(sidebarCollapseStore.getState().collapsed).toBe(true);
    expect(JSON.parse(localStorage.getItem(SIDEBAR_COLLAPSED_KEY)!)).toEqual({ state: { collapsed: false }, version: 0 });
    vi.resetModules();
    const restarted = await import("./sidebarCollapseStore");
    expect(restarted.sidebarCollapseStore.getState().collapsed).toBe(false);
  });

  it("keeps a collapse the user chose across a restart", async () => {
    const first = await import("./sidebarCollapseStore");
    first.sidebarCollapseStore.getState().collapse();
    vi.resetModules();
    const { sidebarCollapseStore } = await import("./sidebarCollapseStore");
    expect(sidebarCollapseStore.getState().collapsed).toBe(true);
  });
});
