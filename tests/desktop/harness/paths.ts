import { mkdirSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

/** The repository's root folder. */
export const repoRoot = resolve(dirname(fileURLToPath(import.meta.url)), "../../..");

/** The program `make build` links. */
export const programPath = join(repoRoot, process.env.BUILD_DIR ?? "shell/build", "quillmere");

/** Where screenshots go (git-ignored build output); created on first use. */
export function screensFolder(): string {
  const folder = join(repoRoot, "build", "desktop-screens");
  mkdirSync(folder, { recursive: true });
  return folder;
}
