import { join } from "node:path";
import { screensFolder } from "./paths";
import { x11Tool } from "./x11";

/** Saves the window's picture as build/desktop-screens/<name>.png; the file's path. */
export async function screenshot(id: number, name: string): Promise<string> {
  const file = join(screensFolder(), `${name}.png`);
  await x11Tool("import", ["-window", String(id), file]);
  return file;
}
