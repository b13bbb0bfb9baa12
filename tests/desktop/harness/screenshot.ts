import { execFile } from "node:child_process";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { promisify } from "node:util";
import { screensFolder } from "./paths";
import { waitFor } from "./wait";

const exec = promisify(execFile);

/** The window's picture as raw 8-bit RGB, row by row; empty when it cannot be read. */
export async function windowPixels(id: number): Promise<Buffer> {
  try {
    const { stdout } = await exec("import", ["-window", String(id), "-depth", "8", "rgb:-"], {
      encoding: "buffer",
      maxBuffer: 64 << 20,
      timeout: 10_000,
    });
    return stdout;
  } catch {
    return Buffer.alloc(0);
  }
}

/** The colour of one pixel of the window as "#rrggbb", or null. */
export async function pixelAt(id: number, x: number, y: number, width: number): Promise<string | null> {
  const pixels = await windowPixels(id);
  const at = (y * width + x) * 3;
  if (pixels.length < at + 3) return null;
  return `#${[...pixels.subarray(at, at + 3)].map((b) => b.toString(16).padStart(2, "0")).join("")}`;
}

/**
 * Waits until the window's picture stops changing between two looks (the
 * page has painted what it shows) and `ready` accepts it; the picture.
 */
export async function steadyPicture(id: number, ready: (pixels: Buffer) => boolean = () => true): Promise<Buffer> {
  let previous: Buffer = Buffer.alloc(0);
  return waitFor(
    async () => {
      const now = await windowPixels(id);
      const steady = now.length > 0 && now.equals(previous) && ready(now);
      previous = now;
      return steady ? now : null;
    },
    `window ${id} to paint`,
    { intervalMs: 100 },
  );
}

/** Saves the window's picture as build/desktop-screens/<name>.png; the file's path. */
export async function screenshot(id: number, name: string): Promise<string> {
  const file = join(screensFolder(), `${name}.png`);
  const { stdout } = await exec("import", ["-window", String(id), "png:-"], { encoding: "buffer", maxBuffer: 64 << 20 });
  writeFileSync(file, stdout);
  return file;
}
