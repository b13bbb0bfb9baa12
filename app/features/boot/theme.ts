import { useEffect } from "react";
import { useStore } from "zustand";
import { runtimeConfigStore, useFlag } from "../../lib/flags";
import { appearanceStore, setShellWindowTheme, type Appearance } from "../../lib/shell";
import type { WindowTheme } from "../../lib/shell/reports";
import { localStorageOrNull } from "../../lib/stores/local-storage";

/** Read by the host page before the first paint: "1" while dark mode is allowed. */
export const DARK_MODE_ON_KEY = "quillmere-dark-mode-on";

const DARK_QUERY = "(prefers-color-scheme: dark)";

/**
 * The appearance the page should take, or null for "leave the page alone":
 * without the flag the page is light, but only once a signed-in
 * configuration says so (before that the pre-paint choice stands).
 */
export function wantedAppearance(flagOn: boolean, configLoaded: boolean, stored: Appearance): Appearance | null {
  if (flagOn) return stored;
  return configLoaded ? "light" : null;
}

/** The shell window's theme for a wanted appearance; undefined sends nothing. */
export function wantedWindowTheme(flagOn: boolean, wanted: Appearance | null): WindowTheme | undefined {
  if (wanted === null) return undefined;
  return flagOn && wanted !== "system" ? wanted : null;
}

function setDarkMode(dark: boolean): void {
  const root = document.documentElement;
  if (dark) root.setAttribute("data-mode", "dark");
  else root.removeAttribute("data-mode");
}

/** Keeps the document, the pre-paint key and the shell window on the wanted appearance. */
export function useTheme(): void {
  const flagOn = useFlag("enable_dark_mode_web");
  const configLoaded = useStore(runtimeConfigStore, (state) => state.hasLoaded);
  const stored = appearanceStore((state) => state.appearance);
  const wanted = wantedAppearance(flagOn, configLoaded, stored);
  const windowTheme = wantedWindowTheme(flagOn, wanted);

  useEffect(() => {
    if (!configLoaded) return;
    const storage = localStorageOrNull();
    try {
      if (flagOn) storage?.setItem(DARK_MODE_ON_KEY, "1");
      else storage?.removeItem(DARK_MODE_ON_KEY);
    } catch {
      // storage refused: the next load starts light, which is safe
    }
  }, [configLoaded, flagOn]);

  useEffect(() => {
    if (wanted === null) return;
    if (wanted !== "system") {
      setDarkMode(wanted === "dark");
      return;
    }
    const query = typeof window.matchMedia === "function" ? window.matchMedia(DARK_QUERY) : null;
    setDarkMode(query?.matches ?? false);
    if (!query) return;
    const follow = (event: MediaQueryListEvent) => setDarkMode(event.matches);
    query.addEventListener("change", follow);
    return () => query.removeEventListener("change", follow);
  }, [wanted]);

  useEffect(() => {
    if (windowTheme !== undefined) setShellWindowTheme(windowTheme);
  }, [windowTheme]);
}
