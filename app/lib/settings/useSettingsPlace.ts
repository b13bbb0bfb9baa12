import { createContext, useContext } from "react";
import type { SettingsNavigate } from "./settingsDialogStore";
import type { SettingsRoute } from "./route";

export interface SettingsPlace {
  route: SettingsRoute;
  navigate: SettingsNavigate;
}

/** Provided by the settings dialog to every screen inside it. */
export const SettingsPlaceContext = createContext<SettingsPlace | null>(null);

export function useSettingsPlace(): SettingsPlace {
  const place = useContext(SettingsPlaceContext);
  if (!place) throw new Error("useSettingsPlace outside the settings dialog");
  return place;
}

/** The settings place's `back`, for drill-in pages. */
export function useSettingsBack(): () => void {
  return useSettingsPlace().navigate.back;
}
