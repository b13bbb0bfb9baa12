import { createStore } from "zustand/vanilla";
import {
  initialSettingsRoute,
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

export function createSettingsDialogStore() {
  return createStore<SettingsDialogState>()((set, get) => {
    const step = (next: SettingsRoute) => set({ route: next, onList: false });
    return {
      open: false,
      route: initialSettingsRoute,
      onList: true,
      openAt: (tab, intent, trail) => set({ open: true, route: routeOnOpen(get().route, tab, intent, trail), onList: tab === undefined }),
      close: () => set({ open: false }),
      showList: () => set({ onList: true }),
      navigate: {
        show: (tab, trail) => step(routeSteps.show(get().route, tab, trail)),
        open: (page) => step(routeSteps.open(get().route, page)),
        back: () => step(routeSteps.back(get().route)),
        backTo: (n) => step(routeSteps.backTo(get().route, n)),
        openDialog: (entry) => set({ route: routeSteps.openDialog(get().route, entry) }),
        closeDialog: () => set({ route: routeSteps.closeDialog(get().route) }),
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
