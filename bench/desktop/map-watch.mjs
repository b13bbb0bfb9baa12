// Windows the window manager maps on the root window (the frames it puts
// around client windows), as X events arrive: `xev` watching the root's
// substructure, line-buffered so each event is read when the server sends it.
import { spawn } from "node:child_process";
import { createInterface } from "node:readline";

export function watchRootMaps() {
  const child = spawn("stdbuf", ["-oL", "xev", "-root", "-event", "substructure"], { stdio: ["ignore", "pipe", "ignore"] });
  let waiting = null;
  createInterface({ input: child.stdout }).on("line", (line) => {
    if (!line.startsWith("MapNotify event")) return;
    const at = performance.now();
    waiting?.(at);
    waiting = null;
  });
  return {
    /** The time (performance.now) of the next map on the root. */
    nextMap: () => new Promise((resolve) => (waiting = resolve)),
    stop: () => child.kill("SIGTERM"),
  };
}
