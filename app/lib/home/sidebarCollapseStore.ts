import { createPersistedStore, storedObject } from "../stores/persisted-store";

export interface SidebarCollapseFields {
  collapsed: boolean;
  /** The docked side panel would like the sidebar's room. */
  panelWantsRoom: boolean;
  /** The sidebar collapsed itself to make room for the side panel. */
  yielded: boolean;
  /** The user opened the sidebar while the panel wanted room. */
  keepOpen: boolean;
}

export interface SidebarCollapseState extends SidebarCollapseFields {
  collapse(): void;
  expand(): void;
  toggle(): void;
  setPanelWantsRoom(on: boolean): void;
}

export const SIDEBAR_COLLAPSED_KEY = "quillmere-sidebar-collapsed";

type Fields = SidebarCollapseFields;

/** The collapse rule, as pure steps over the fields. */
export const collapseSteps = {
  collapse: (): Partial<Fields> => ({ collapsed: true, yielded: false }),
  expand: (s: Fields): Partial<Fields> => ({ collapsed: false, yielded: false, keepOpen: s.keepOpen || s.panelWantsRoom }),
  toggle: (s: Fields): Partial<Fields> => (s.collapsed ? collapseSteps.expand(s) : collapseSteps.collapse()),
  setPanelWantsRoom: (s: Fields, on: boolean): Partial<Fields> => {
    if (s.panelWantsRoom === on) return {};
    if (on) return s.collapsed || s.keepOpen ? { panelWantsRoom: true } : { panelWantsRoom: true, collapsed: true, yielded: true };
    return s.yielded ? { panelWantsRoom: false, collapsed: false, yielded: false } : { panelWantsRoom: false };
  },
};

export const sidebarCollapseStore = createPersistedStore<SidebarCollapseState>(
  SIDEBAR_COLLAPSED_KEY,
  (set, get) => ({
    collapsed: false,
    panelWantsRoom: false,
    yielded: false,
    keepOpen: false,
    collapse: () => set(collapseSteps.collapse()),
    expand: () => set(collapseSteps.expand(get())),
    toggle: () => set(collapseSteps.toggle(get())),
    setPanelWantsRoom: (on) => {
      const next = collapseSteps.setPanelWantsRoom(get(), on);
      if (Object.keys(next).length > 0) set(next);
    },
  }),
  {
    resetOnSignOut: true,
    // A sidebar collapsed only to make room for the panel opens expanded after a restart.
    partialize: (s) => ({ collapsed: s.collapsed && !s.yielded }),
    sanitize: (stored) => {
      const state = storedObject(stored);
      return typeof state?.collapsed === "boolean" ? { collapsed: state.collapsed } : {};
    },
  },
);
