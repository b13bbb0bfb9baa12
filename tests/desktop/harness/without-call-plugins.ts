import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, rmSync, symlinkSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { PrivateHome } from "./private-home";

/**
 * The program as on a machine without the media elements of its native call
 * legs: every installed GStreamer plug-in but WebRTC's and ICE's, with a
 * registry of its own. The web engine keeps the plug-ins it uses itself.
 */
export function withoutCallPlugins(home: PrivateHome): PrivateHome {
  const system = execFileSync("pkg-config", ["--variable=pluginsdir", "gstreamer-1.0"], { encoding: "utf8" }).trim();
  const plugins = mkdtempSync(join(tmpdir(), "qm-no-webrtc-"));
  for (const name of readdirSync(system)) {
    if (!/^libgst(webrtc|nice)\.so$/.test(name)) symlinkSync(join(system, name), join(plugins, name));
  }
  return {
    ...home,
    env: () => ({
      ...home.env(),
      GST_PLUGIN_SYSTEM_PATH_1_0: plugins,
      GST_PLUGIN_PATH_1_0: plugins,
      GST_REGISTRY_1_0: join(plugins, "registry.bin"),
    }),
    remove: () => {
      home.remove();
      rmSync(plugins, { recursive: true, force: true });
    },
  };
}
