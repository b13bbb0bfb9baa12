import { spawn } from "node:child_process";
import { waitFor } from "./wait";
import { findWindowsByClass, isMapped, windowInfo, x11Tool, type WindowInfo } from "./x11";

/**
 * A system tray on the test display (Debian's trayer, a small panel in the
 * top-right corner that embeds tray icons); resolves once its panel is up.
 */
export async function startTrayHost(): Promise<{ stop(): Promise<void> }> {
  const child = spawn(
    "trayer",
    ["--edge", "top", "--align", "right", "--widthtype", "request", "--height", "24", "--SetDockType", "true",
     "--SetPartialStrut", "false", "--transparent", "false", "--tint", "0x202020"],
    { stdio: "ignore" },
  );
  const exited = new Promise<void>((resolve) => child.once("exit", () => resolve()));
  await waitFor(async () => {
    for (const id of await findWindowsByClass("trayer")) if (await isMapped(id)) return true;
    return false;
  }, "the tray panel");
  return {
    stop: async () => {
      child.kill("SIGTERM");
      await exited;
    },
  };
}

/** The program's tray icon as the tray embedded it (its window class is the icon's id), or null. */
export async function trayIcon(iconId: string): Promise<number | null> {
  for (const id of await findWindowsByClass(iconId)) if (await isMapped(id)) return id;
  return null;
}

/** The open pop-up menu of the program whose window class is `appClass`, or null. */
export async function openPopupMenu(appClass: string): Promise<{ id: number; info: WindowInfo } | null> {
  for (const id of await findWindowsByClass(appClass)) {
    const info = await windowInfo(id);
    if (!info?.mapped) continue;
    const type = await x11Tool("xprop", ["-id", String(id), "_NET_WM_WINDOW_TYPE"]);
    if (type.includes("_NET_WM_WINDOW_TYPE_POPUP_MENU")) return { id, info };
  }
  return null;
}
