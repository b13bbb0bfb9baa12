import { useEffect } from "react";
import { invokeShell } from "./invoke";
import { cornerPopupStore } from "./stores";

/**
 * Keeps the shell's ring listener switched: on only while the desktop ring
 * toast is enabled for the account and the user keeps the corner pop-up on.
 */
export function useShellRingListener(ringToastEnabled: boolean): void {
  const cornerPopupOn = cornerPopupStore((state) => state.on);
  const enabled = ringToastEnabled && cornerPopupOn;
  useEffect(() => {
    invokeShell("set_ring_listener", { enabled });
  }, [enabled]);
}

/** Tells the shell the browser's network state at start and on every change. */
export function useShellNetworkReport(): void {
  useEffect(() => {
    const report = () => invokeShell("set_network_online", { online: navigator.onLine });
    report();
    window.addEventListener("online", report);
    window.addEventListener("offline", report);
    return () => {
      window.removeEventListener("online", report);
      window.removeEventListener("offline", report);
    };
  }, []);
}

export type WindowTheme = "light" | "dark" | null;

/** Applies a theme to the main window; null follows the system. */
export function setShellWindowTheme(value: WindowTheme): void {
  invokeShell("plugin:window|set_theme", { label: "main", value });
}
