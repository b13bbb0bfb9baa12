// Runs a page benchmark: builds <folder>/index.html (and the page script it
// loads) with Vite, serves it on loopback, opens it in headless Debian
// Chromium and prints the page's `window.benchResult` as JSON.
import { createServer } from "node:http";
import { mkdtemp, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";
import { build } from "vite";
import { chromium } from "playwright-core";

const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css" };

/** `args`: extra Chromium flags (the fake microphone, for one). */
export async function runBrowserBench({ folder, name, plugins = [], args = [] }) {
  const outDir = await mkdtemp(join(tmpdir(), "qm-bench-"));
  await build({
    root: folder,
    configFile: false,
    plugins,
    logLevel: "warn",
    base: "./",
    build: { outDir, emptyOutDir: true, minify: true },
  });

  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url ?? "/", "http://x").pathname)).replace(/^(\.\.[/\\])+/, "");
    const file = path === "/" ? "index.html" : path;
    try {
      const body = await readFile(join(outDir, file));
      res.writeHead(200, { "content-type": types[extname(file)] ?? "application/octet-stream" });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();

  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run", ...args],
  });
  try {
    const page = await browser.newPage();
    page.on("console", (m) => console.error("page:", m.text()));
    page.on("pageerror", (e) => console.error("page error:", e.stack));
    await page.goto(`http://127.0.0.1:${port}/`);
    const result = await page.evaluate(() => window.benchResult);
    console.log(JSON.stringify({ benchmark: name, ...result }, null, 2));
  } finally {
    await browser.close();
    server.close();
    if (!process.env.KEEP) await rm(outDir, { recursive: true, force: true });
    else console.error(outDir);
  }
}
