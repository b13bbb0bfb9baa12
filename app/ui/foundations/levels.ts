/**
 * Stacking order of dialogs: each level has a backdrop, a surface and an order
 * for the popovers it opens, so a menu inside a nested dialog stacks above the
 * dialog underneath it.
 */
export type DialogLevel = "overlay" | "dialog" | "nested" | "nestedTop";

export interface LevelOrder {
  backdrop: number;
  surface: number;
  popover: number;
}

export const dialogLevels: Record<DialogLevel, LevelOrder> = {
  overlay: { backdrop: 40, surface: 50, popover: 55 },
  dialog: { backdrop: 60, surface: 70, popover: 80 },
  nested: { backdrop: 90, surface: 100, popover: 110 },
  nestedTop: { backdrop: 120, surface: 130, popover: 140 },
};

/** Toasts and tooltips stack above every dialog level. */
export const toastZ = 1000;
export const tooltipZ = 1000;
