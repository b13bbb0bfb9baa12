import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { waitFor } from "./wait";

// Looking at windows from outside, as a user's desktop sees them: the X
// tools (xdotool, xwininfo, xprop) on the display of scripts/with-display.
const exec = promisify(execFile);

/** A tool's standard output; empty when it fails (no such window, nothing found). */
export async function x11Tool(tool: string, args: string[]): Promise<string> {
  try {
    return (await exec(tool, args, { timeout: 10_000 })).stdout;
  } catch {
    return "";
  }
}

const ids = (text: string) => text.split("\n").filter(Boolean).map(Number);

/** Client windows whose title is exactly `title`, mapped or not. */
export async function findWindows(title: string): Promise<number[]> {
  const escaped = title.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
  return ids(await x11Tool("xdotool", ["search", "--name", `^${escaped}$`]));
}

/** Windows whose WM_CLASS (instance or class name) is exactly `name`, mapped or not. */
export async function findWindowsByClass(name: string): Promise<number[]> {
  const escaped = name.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
  return ids(await x11Tool("xdotool", ["search", "--class", `^${escaped}$`]));
}

/** The one window titled `title`, or null while there is none. */
export async function findWindow(title: string): Promise<number | null> {
  return (await findWindows(title))[0] ?? null;
}

export interface WindowGeometry {
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface WindowInfo extends WindowGeometry {
  /** Viewable: mapped and all its ancestors mapped (a minimised window is not). */
  mapped: boolean;
}

export async function windowInfo(id: number): Promise<WindowInfo | null> {
  const text = await x11Tool("xwininfo", ["-id", String(id)]);
  const field = (name: string) => Number(new RegExp(`${name}:\\s+(-?\\d+)`).exec(text)?.[1]);
  if (!text) return null;
  return {
    x: field("Absolute upper-left X"),
    y: field("Absolute upper-left Y"),
    width: field("Width"),
    height: field("Height"),
    mapped: /Map State:\s+IsViewable/.test(text),
  };
}

export async function isMapped(id: number): Promise<boolean> {
  return (await windowInfo(id))?.mapped ?? false;
}

/** The atoms of the window's _NET_WM_STATE (e.g. "_NET_WM_STATE_ABOVE"). */
export async function windowStates(id: number): Promise<string[]> {
  const text = await x11Tool("xprop", ["-id", String(id), "_NET_WM_STATE"]);
  const [, atoms] = text.split("=");
  return atoms === undefined ? [] : atoms.split(",").map((s) => s.trim());
}

export async function isAlwaysOnTop(id: number): Promise<boolean> {
  return (await windowStates(id)).includes("_NET_WM_STATE_ABOVE");
}

/** The window the window manager reports active, or null. */
export async function activeWindow(): Promise<number | null> {
  const text = (await x11Tool("xdotool", ["getactivewindow"])).trim();
  return text ? Number(text) : null;
}

/** The window manager's work area of the first desktop (_NET_WORKAREA). */
export async function workArea(): Promise<WindowGeometry> {
  const text = await x11Tool("xprop", ["-root", "_NET_WORKAREA"]);
  const [x = NaN, y = NaN, width = NaN, height = NaN] = (text.split("=")[1] ?? "").split(",").map((s) => Number(s.trim()));
  if ([x, y, width, height].some((n) => !Number.isFinite(n))) throw new Error(`no work area: ${text}`);
  return { x, y, width, height };
}

/** Moves the pointer to a point inside the window and clicks `button` there (1 left, 3 right). */
export async function clickAt(id: number, x: number, y: number, button = 1): Promise<void> {
  await x11Tool("xdotool", ["mousemove", "--window", String(id), String(x), String(y), "click", String(button)]);
}

/** Clicks at a point of the whole screen. */
export async function clickAtScreen(x: number, y: number, button = 1): Promise<void> {
  await x11Tool("xdotool", ["mousemove", String(x), String(y), "click", String(button)]);
}

export async function minimize(id: number): Promise<void> {
  await x11Tool("xdotool", ["windowminimize", String(id)]);
}

/** Types text into whatever has the keyboard focus. */
export async function typeText(text: string): Promise<void> {
  await x11Tool("xdotool", ["type", "--delay", "15", text]);
}

/** Presses a key (an X keysym name: "Return", "Tab") where the keyboard focus is. */
export async function pressKey(key: string): Promise<void> {
  await x11Tool("xdotool", ["key", key]);
}

/** Asks the window manager to make the window active (raised, with the keyboard focus). */
export async function activateWindow(id: number): Promise<void> {
  await x11Tool("xdotool", ["windowactivate", "--sync", String(id)]);
}

/**
 * Makes the window active and waits until it is: a request made while the
 * window is still being mapped or re-laid out can be lost, so it is repeated.
 */
export async function makeActive(id: number): Promise<void> {
  await waitFor(
    async () => {
      if ((await activeWindow()) === id) return true;
      await activateWindow(id);
      return false;
    },
    `window ${id} active`,
    { intervalMs: 200 },
  );
}
