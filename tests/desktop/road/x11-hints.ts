// What the window manager is told about a window's size (WM_NORMAL_HINTS):
// a window the user cannot resize has equal minimum and maximum sizes.
import { x11Tool } from "../harness";

export interface SizeHints {
  min: [number, number] | null;
  max: [number, number] | null;
}

export async function sizeHints(id: number): Promise<SizeHints> {
  const text = await x11Tool("xprop", ["-id", String(id), "WM_NORMAL_HINTS"]);
  const pair = (label: string): [number, number] | null => {
    const match = new RegExp(`program specified ${label} size: (\\d+) by (\\d+)`).exec(text);
    return match ? [Number(match[1]), Number(match[2])] : null;
  };
  return { min: pair("minimum"), max: pair("maximum") };
}

export function isFixedSize(hints: SizeHints): boolean {
  return hints.min !== null && hints.max !== null && hints.min[0] === hints.max[0] && hints.min[1] === hints.max[1];
}
