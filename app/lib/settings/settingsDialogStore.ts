import { createStore } from "zustand/vanilla";
import { unsavedChanges, type UnsavedArea, type UnsavedChangesRegistry } from "../unsaved/unsavedChanges";
import {
  initialSettingsRoute,
  routeKey,
  routeOnOpen,
  routeSteps,
  type NumberSetting,
  type SettingsDialogEntry,
  type SettingsIntent,
  type SettingsPage,
  type SettingsRoute,
  type SettingsTab,
} from "./route";

export interface SettingsNavigate {
  show(tab: SettingsTab, trail?: SettingsPage[]): void;
  open(page: SettingsPage): void;
  back(): void;
  backTo(n: number): void;
  openDialog(entry: SettingsDialogEntry): void;
  closeDialog(): void;
}

export interface SettingsDialogState {
  open: boolean;
  route: SettingsRoute;
  /** On narrow screens: the tab list is shown instead of a tab's content. */
  onList: boolean;
  openAt(tab?: SettingsTab, intent?: SettingsIntent, trail?: SettingsPage[]): void;
  close(): void;
  showList(): void;
  navigate: SettingsNavigate;
}

const sameDialog = (a: SettingsDialogEntry | null, b: SettingsDialogEntry | null) => JSON.stringify(a) === JSON.stringify(b);

/** What of the open dialog a move to `next` takes down: its page (and the dialog over it), its dialog alone, or nothing. */
function leftBehind(state: Pick<SettingsDialogState, "open" | "route">, next: { open: boolean; route: SettingsRoute }): UnsavedArea[] {
  if (!state.open) return [];
  if (!next.open || routeKey(next.route) !== routeKey(state.route)) return ["settings-page", "settings-dialog"];
  return sameDialog(state.route.dialog, next.route.dialog) ? [] : ["settings-dialog"];
}

/**
 * The dialog's store. Every move that takes down a page or a dialog holding
 * unsaved changes goes through `registry`, so the editor asks first.
 */
export function createSettingsDialogStore(registry: UnsavedChangesRegistry = unsavedChanges) {
  return createStore<SettingsDialogState>()((set, get) => {
    const go = (patch: Partial<Pick<SettingsDialogState, "open" | "route" | "onList">>) => {
      const state = get();
      const areas = leftBehind(state, { open: patch.open ?? state.open, route: patch.route ?? state.route });
      if (areas.length === 0) set(patch);
      else registry.leave(() => set(patch), areas);
    };
    const step = (next: SettingsRoute) => go({ route: next, onList: false });
    return {
      open: false,
      route: initialSettingsRoute,
      onList: true,
      openAt: (tab, intent, trail) => go({ open: true, route: routeOnOpen(get().route, tab, intent, trail), onList: tab === undefined }),
      close: () => go({ open: false }),
      // On narrow screens the list takes the place of the page.
      showList: () => (get().open && !get().onList ? registry.leave(() => set({ onList: true }), ["settings-page"]) : set({ onList: true })),
      navigate: {
        show: (tab, trail) => step(routeSteps.show(get().route, tab, trail)),
        open: (page) => step(routeSteps.open(get().route, page)),
        back: () => step(routeSteps.back(get().route)),
        backTo: (n) => step(routeSteps.backTo(get().route, n)),
        openDialog: (entry) => go({ route: routeSteps.openDialog(get().route, entry) }),
        closeDialog: () => go({ route: routeSteps.closeDialog(get().route) }),
      },
    };
  });
}

/** The settings dialog of the page: whether it is open, and its place. */
export const settingsDialogStore = createSettingsDialogStore();

type Opener = (tab?: SettingsTab, intent?: SettingsIntent, trail?: SettingsPage[]) => void;
let opener: Opener | null = null;

/** The home frame registers how the dialog opens; answers a function that unregisters it. */
export function registerSettingsOpener(open: Opener): () => void {
  opener = open;
  return () => {
    if (opener === open) opener = null;
  };
}

/** Opens the settings dialog, at a tab (with a trail) and an intent when given. */
export function openSettings(tab?: SettingsTab, intent?: SettingsIntent, trail?: SettingsPage[]): void {
  opener?.(tab, intent, trail);
}

/** Opens one number's setting page in the Numbers tab. */
export function openNumberSetting(numberId: string, setting: NumberSetting): void {
  openSettings("numbers", undefined, [
    { kind: "number", id: numberId },
    { kind: "number-setting", numberId, setting },
  ]);
}
