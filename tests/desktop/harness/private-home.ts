import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { endProcessesWithEnv } from "./home-processes";

/**
 * Private XDG folders for one program under test, so nothing lands in the
 * user's home and its single-instance lock and socket meet only its own
 * later launches.
 */
export interface PrivateHome {
  root: string;
  dataHome: string;
  configHome: string;
  cacheHome: string;
  runtimeDir: string;
  /** The environment a launch gets: these folders over the current environment. */
  env(): NodeJS.ProcessEnv;
  /** Ends what still runs with these folders, then deletes them. */
  remove(): void;
}

export function makePrivateHome(): PrivateHome {
  const root = mkdtempSync(join(tmpdir(), "qm-desktop-"));
  const folder = (name: string) => {
    const path = join(root, name);
    mkdirSync(path, { mode: 0o700 });
    return path;
  };
  const home = {
    root,
    dataHome: folder("data"),
    configHome: folder("config"),
    cacheHome: folder("cache"),
    runtimeDir: folder("runtime"),
  };
  return {
    ...home,
    env: () => ({
      ...process.env,
      XDG_DATA_HOME: home.dataHome,
      XDG_CONFIG_HOME: home.configHome,
      XDG_CACHE_HOME: home.cacheHome,
      XDG_RUNTIME_DIR: home.runtimeDir,
    }),
    // The web engine's helper processes outlive the program by a moment and
    // may still write their caches: they end first.
    remove: () => {
      endProcessesWithEnv(`XDG_CACHE_HOME=${home.cacheHome}`);
      rmSync(root, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
    },
  };
}
