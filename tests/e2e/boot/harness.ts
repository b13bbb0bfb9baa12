// Built pages, a static server with the single-page fallback and a telemetry
// receiver, and the stand-in service: everything on 127.0.0.1.
import { spawn } from "node:child_process";
import { readFile, stat } from "node:fs/promises";
import { createServer, type IncomingMessage, type Server } from "node:http";
import { createServer as createNetServer } from "node:net";
import { extname, join, resolve, sep } from "node:path";

export function freePort(): Promise<number> {
  return new Promise((done, fail) => {
    const server = createNetServer();
    server.once("error", fail);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address() as { port: number };
      server.close(() => done(port));
    });
  });
}

/**
 * Builds the pages into `outDir` with the given build-time settings, as
 * `make build` does: a production build, whatever NODE_ENV the test runner
 * set (with "test" the bundle would carry React's development build, which
 * renders and runs every effect twice).
 */
export function buildPages(outDir: string, env: Record<string, string>): Promise<void> {
  return new Promise((done, fail) => {
    const child = spawn("npx", ["react-router", "build"], {
      cwd: process.cwd(),
      env: { ...process.env, NODE_ENV: "production", ...env, QUILLMERE_BUILD_DIR: outDir },
      stdio: ["ignore", "pipe", "pipe"],
    });
    let output = "";
    child.stdout.on("data", (chunk: Buffer) => (output += chunk.toString()));
    child.stderr.on("data", (chunk: Buffer) => (output += chunk.toString()));
    child.once("error", fail);
    child.once("exit", (code) => (code === 0 ? done() : fail(new Error(`page build failed (${code}):\n${output}`))));
  });
}

const TYPES: Record<string, string> = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".css": "text/css",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".woff2": "font/woff2",
  ".json": "application/json",
};

export interface TelemetryPost {
  path: string;
  headers: IncomingMessage["headers"];
  body: unknown;
}

export interface StaticSite {
  url: string;
  /** Every OTLP batch the pages posted, in arrival order. */
  telemetry: TelemetryPost[];
  close(): Promise<void>;
}

function readBody(req: IncomingMessage): Promise<string> {
  return new Promise((done) => {
    let text = "";
    req.on("data", (chunk: Buffer) => (text += chunk.toString()));
    req.on("end", () => done(text));
  });
}

const TEXT_TYPES = new Set([".html", ".js", ".css", ".json"]);

/**
 * Serves `root` on `port`: a file when the path names one, else index.html.
 * "/v1/logs" and "/v1/traces" take telemetry posts; `extra` maps further
 * test-only paths to files outside the build; `replace` swaps texts in the
 * served scripts, styles and pages (a shared build's placeholder addresses).
 */
export async function serveSite(root: string, port: number, extra: Record<string, string> = {}, replace: Record<string, string> = {}): Promise<StaticSite> {
  const swaps = Object.entries(replace);
  const swapped = new Map<string, Buffer>();
  async function contents(file: string): Promise<Buffer> {
    if (swaps.length === 0 || !TEXT_TYPES.has(extname(file))) return readFile(file);
    let data = swapped.get(file);
    if (!data) {
      let text = await readFile(file, "utf8");
      for (const [from, to] of swaps) text = text.split(from).join(to);
      data = Buffer.from(text);
      swapped.set(file, data);
    }
    return data;
  }
  const telemetry: TelemetryPost[] = [];
  const base = resolve(root);
  const server: Server = createServer(async (req, res) => {
    const url = new URL(req.url ?? "/", "http://127.0.0.1");
    if (req.method === "POST" && (url.pathname === "/v1/logs" || url.pathname === "/v1/traces")) {
      const text = await readBody(req);
      telemetry.push({ path: url.pathname, headers: req.headers, body: JSON.parse(text) });
      res.writeHead(200, { "Content-Type": "application/json" });
      res.end("{}");
      return;
    }
    let file = extra[url.pathname] ?? resolve(base, `.${decodeURIComponent(url.pathname)}`);
    if (!(url.pathname in extra)) {
      const inside = file === base || file.startsWith(base + sep);
      const isFile = inside && (await stat(file).then((s) => s.isFile(), () => false));
      if (!isFile) file = join(base, "index.html");
    }
    try {
      const data = await contents(file);
      res.writeHead(200, { "Content-Type": TYPES[extname(file)] ?? "application/octet-stream" });
      res.end(data);
    } catch {
      res.writeHead(500);
      res.end();
    }
  });
  await new Promise<void>((done, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", done);
  });
  return {
    url: `http://127.0.0.1:${port}`,
    telemetry,
    close: () =>
      new Promise((done) => {
        server.closeAllConnections();
        server.close(() => done());
      }),
  };
}
