import { spawn, type ChildProcess } from "node:child_process";
import { createServer } from "node:net";
import { serveSharedPages } from "../support/sharedPages";

const freePort = () =>
  new Promise<number>((resolve, reject) => {
    const srv = createServer();
    srv.once("error", reject);
    srv.listen(0, "127.0.0.1", () => {
      const { port } = srv.address() as { port: number };
      srv.close(() => resolve(port));
    });
  });

export interface DevServer {
  url: string;
  stop: () => Promise<void>;
}

/**
 * The kit page on loopback: the run's shared build (which has the development
 * pages) when there is one, else the pages' development server. The kit asks
 * no service for anything; its address points at a closed loopback port.
 */
export async function startDevServer(): Promise<DevServer> {
  const port = await freePort();
  const shared = await serveSharedPages(port, "http://127.0.0.1:9");
  if (shared) return { url: shared.url, stop: () => shared.close() };
  const child: ChildProcess = spawn("npx", ["react-router", "dev", "--host", "127.0.0.1", "--port", String(port), "--strictPort"], {
    cwd: process.cwd(),
    detached: true,
    // Plain output: the port is matched in the "Local:" line, which colour codes would split.
    env: { ...process.env, NO_COLOR: "1", FORCE_COLOR: "0" },
    stdio: ["ignore", "pipe", "pipe"],
  });
  let output = "";
  await new Promise<void>((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`dev server did not start:\n${output}`)), 90_000);
    const onData = (chunk: Buffer) => {
      output += chunk.toString().replace(/\x1b\[[0-9;]*m/g, "");
      if (output.includes(`127.0.0.1:${port}`)) {
        clearTimeout(timer);
        resolve();
      }
    };
    child.stdout!.on("data", onData);
    child.stderr!.on("data", onData);
    child.once("exit", (code) => {
      clearTimeout(timer);
      reject(new Error(`dev server exited with ${code}:\n${output}`));
    });
  });
  return {
    url: `http://127.0.0.1:${port}`,
    stop: async () => {
      if (child.exitCode !== null || child.pid === undefined) return;
      const exited = new Promise((r) => child.once("exit", r));
      process.kill(-child.pid, "SIGTERM");
      await exited;
    },
  };
}
