import { createContext, useContext } from "react";
import type { UnsavedArea } from "./unsavedChanges";

/**
 * Where the editors below live: a panel opened from a settings page goes
 * with the page, one opened inside a settings dialog goes with the dialog.
 */
export const UnsavedAreaContext = createContext<UnsavedArea>("settings-page");

export function useUnsavedArea(): UnsavedArea {
  return useContext(UnsavedAreaContext);
}
