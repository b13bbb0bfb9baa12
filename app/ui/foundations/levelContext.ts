import { createContext, useContext } from "react";
import { dialogLevels, type DialogLevel } from "./levels";

/** The level of the dialog a component sits in, so its popovers stack above that dialog. */
export const LevelContext = createContext<DialogLevel | null>(null);

/** Stacking order for a popover: an explicit z wins, else the enclosing dialog's popover order, else the fallback level's. */
export function usePopoverZ(explicit?: number, fallback: DialogLevel = "overlay"): number {
  const level = useContext(LevelContext);
  return explicit ?? dialogLevels[level ?? fallback].popover;
}
