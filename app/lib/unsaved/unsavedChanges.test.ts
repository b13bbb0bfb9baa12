import { describe, expect, it, vi } from "vitest";
import { createSettingsDialogStore } from "../settings/settingsDialogStore";
import { createUnsavedChangesRegistry, type UnloadTarget, type UnsavedArea, type UnsavedChangesGuard } from "./unsavedChanges";

/** A guard whose question is answered by the test: `answer(true)` discards, `answer(false)` keeps editing. */
function editor(area: UnsavedArea, dirty = true) {
  const state = { dirty, asked: 0, pending: null as (() => void) | null };
  const guard: UnsavedChangesGuard = {
    area,
    dirty: () => state.dirty,
    ask: (leave) => {
      state.asked++;
      state.pending = leave;
    },
  };
  const answer = (discard: boolean) => {
    const leave = state.pending;
    state.pending = null;
    if (discard) {
      state.dirty = false;
      leave?.();
    }
  };
  return { state, guard, answer };
}

function unloadTarget() {
  const listeners = new Set<(e: BeforeUnloadEvent) => void>();
  const target: UnloadTarget = { addEventListener: (_t, l) => listeners.add(l), removeEventListener: (_t, l) => listeners.delete(l) };
  const unload = () => {
    const event = { defaultPrevented: false, returnValue: undefined as unknown, preventDefault() { this.defaultPrevented = true; } };
    for (const l of listeners) l(event as unknown as BeforeUnloadEvent);
    return event.defaultPrevented;
  };
  return { target, listeners, unload };
}

describe("leaving editors with unsaved changes", () => {
  it("leaves at once when nothing is unsaved; otherwise asks, and keeping the changes stays", () => {
    const registry = createUnsavedChangesRegistry(null);
    const leave = vi.fn();
    const clean = editor("settings-page", false);
    registry.register(clean.guard);
    registry.leave(leave);
    expect(leave).toHaveBeenCalledTimes(1);

    const flow = editor("settings-dialog");
    registry.register(flow.guard);
    registry.leave(leave);
    expect(flow.state.asked).toBe(1);
    flow.answer(false);
    expect(leave).toHaveBeenCalledTimes(1);
    registry.leave(leave);
    flow.answer(true);
    expect(leave).toHaveBeenCalledTimes(2);
  });

  it("asks the newest editor first, then the next, and only an exit's own areas", () => {
    const registry = createUnsavedChangesRegistry(null);
    const page = editor("settings-page");
    const dialog = editor("settings-dialog");
    registry.register(page.guard);
    registry.register(dialog.guard);
    const leave = vi.fn();
    registry.leave(leave, ["settings-dialog"]);
    expect([dialog.state.asked, page.state.asked]).toEqual([1, 0]);
    dialog.answer(true);
    expect(leave).toHaveBeenCalledTimes(1);

    dialog.state.dirty = true;
    registry.leave(leave);
    dialog.answer(true);
    expect(page.state.asked).toBe(1);
    expect(leave).toHaveBeenCalledTimes(1);
    page.answer(true);
    expect(leave).toHaveBeenCalledTimes(2);
  });

  it("an editor whose discard leaves it dirty is asked once, not in a loop", () => {
    const registry = createUnsavedChangesRegistry(null);
    const stuck = editor("settings-page");
    stuck.guard.ask = (leave) => {
      stuck.state.asked++;
      leave();
    };
    registry.register(stuck.guard);
    const leave = vi.fn();
    registry.leave(leave);
    expect([stuck.state.asked, leave.mock.calls.length]).toEqual([1, 1]);
  });

  it("a reload asks the browser's question while an editor is dirty, and listens only while editors are registered", () => {
    const { target, listeners, unload } = unloadTarget();
    const registry = createUnsavedChangesRegistry(target);
    expect(listeners.size).toBe(0);
    const flow = editor("settings-dialog");
    const off = registry.register(flow.guard);
    expect(unload()).toBe(true);
    flow.state.dirty = false;
    expect(unload()).toBe(false);
    off();
    expect(listeners.size).toBe(0);
  });

  it("a leave the user approved loads the next page without the browser asking again", () => {
    const { target, unload } = unloadTarget();
    const registry = createUnsavedChangesRegistry(target);
    const stays = editor("settings-page");
    stays.guard.ask = (leave) => leave();
    registry.register(stays.guard);
    let asked: boolean | null = null;
    registry.leave(() => {
      asked = unload();
    });
    expect(asked).toBe(false);
  });
});

describe("the settings dialog's moves ask the editors they take down", () => {
  const numberPage = { kind: "number" as const, id: "n1" };
  function openAtNumber() {
    const registry = createUnsavedChangesRegistry(null);
    const store = createSettingsDialogStore(registry);
    store.getState().openAt("numbers", undefined, [numberPage]);
    store.getState().navigate.openDialog({ kind: "call-flow", numberId: "n1" });
    return { registry, store };
  }

  it.each<[string, (s: ReturnType<typeof openAtNumber>["store"]) => void, boolean, boolean]>([
    ["reopening where it is (mod+,) takes the dialog down", (s) => s.getState().openAt(), true, false],
    ["another tab takes both down", (s) => s.getState().navigate.show("team"), true, true],
    ["back takes both down", (s) => s.getState().navigate.back(), true, true],
    ["closing the dialog asks the dialog only", (s) => s.getState().navigate.closeDialog(), true, false],
    ["closing settings takes both down", (s) => s.getState().close(), true, true],
    ["the list in place of the page asks the page", (s) => s.getState().showList(), false, true],
  ])("%s", (_name, move, dialogAsked, pageAsked) => {
    const { registry, store } = openAtNumber();
    const page = editor("settings-page");
    const dialog = editor("settings-dialog");
    registry.register(page.guard);
    registry.register(dialog.guard);
    const before = store.getState();
    move(store);
    // Nothing moved yet: the newest editor taken down asks first.
    expect(store.getState()).toBe(before);
    const asked = [dialog, page].filter((_, i) => [dialogAsked, pageAsked][i]);
    for (const [i, e] of asked.entries()) {
      expect(e.state.asked).toBe(1);
      if (i + 1 < asked.length) expect(asked[i + 1]!.state.asked).toBe(0);
      e.answer(true);
    }
    expect([dialog.state.asked, page.state.asked]).toEqual([Number(dialogAsked), Number(pageAsked)]);
    expect(store.getState()).not.toBe(before);
  });

  it("a move that takes nothing down, or one with nothing unsaved, happens at once", () => {
    const { registry, store } = openAtNumber();
    const dialog = editor("settings-dialog", false);
    registry.register(dialog.guard);
    store.getState().navigate.closeDialog();
    expect(store.getState().route.dialog).toBeNull();
    const page = editor("settings-page");
    registry.register(page.guard);
    store.getState().navigate.openDialog({ kind: "invite" });
    expect(store.getState().route.dialog).toEqual({ kind: "invite" });
    expect(page.state.asked).toBe(0);
  });
});
