// @vitest-environment node
// `make run` builds the pages only when their sources or settings changed,
// and of the shell only the program: the Makefile and scripts/pages-stamp in
// a scratch tree whose tools (npx, cmake, bootstrap, run) write down what
// they were asked.
import { execFile } from "node:child_process";
import { chmodSync, copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

const run = promisify(execFile);
const repo = join(import.meta.dirname, "../..");
let tree: string;

const script = (path: string, text: string) => {
  mkdirSync(join(path, ".."), { recursive: true });
  writeFileSync(path, `#!/usr/bin/env bash\n${text}\n`);
  chmodSync(path, 0o755);
};

beforeAll(() => {
  tree = mkdtempSync(join(tmpdir(), "qm-make-run-"));
  copyFileSync(join(repo, "Makefile"), join(tree, "Makefile"));
  mkdirSync(join(tree, "scripts"));
  copyFileSync(join(repo, "scripts/pages-stamp"), join(tree, "scripts/pages-stamp"));
  chmodSync(join(tree, "scripts/pages-stamp"), 0o755);
  script(join(tree, "scripts/bootstrap"), "exit 0");
  script(join(tree, "scripts/run"), `echo "run" >>"${tree}/calls"`);
  // The pages' build writes build/client; the shell's build tree exists.
  script(join(tree, "bin/npx"), `echo "npx $*" >>"${tree}/calls"; mkdir -p build/client; echo '<!doctype html>' >build/client/index.html`);
  script(join(tree, "bin/cmake"), `echo "cmake $*" >>"${tree}/calls"`);
  mkdirSync(join(tree, "shell/build"), { recursive: true });
  writeFileSync(join(tree, "shell/build/build.ninja"), "");
  mkdirSync(join(tree, "app/features"), { recursive: true });
  mkdirSync(join(tree, "public"));
  writeFileSync(join(tree, "app/root.tsx"), "export {};\n");
  writeFileSync(join(tree, "app/root.test.tsx"), "export {};\n");
  writeFileSync(join(tree, "public/incoming-call.html"), "<!doctype html>\n");
  writeFileSync(join(tree, "package.json"), "{}\n");
});
afterAll(() => rmSync(tree, { recursive: true, force: true }));

/** `make run` in the scratch tree; the tools' calls it made. */
async function makeRun(env: Record<string, string> = {}): Promise<string[]> {
  rmSync(join(tree, "calls"), { force: true });
  await run("make", ["--no-print-directory", "run"], { cwd: tree, env: { ...process.env, PATH: `${tree}/bin:${process.env.PATH}`, ...env } });
  return readFileSync(join(tree, "calls"), "utf8").trim().split("\n");
}

const pagesBuilt = (calls: string[]) => calls.includes("npx react-router build");

describe("make run", () => {
  it("builds the pages the first time, and of the shell only the program", async () => {
    const calls = await makeRun();
    expect(pagesBuilt(calls)).toBe(true);
    expect(calls.filter((c) => c.startsWith("cmake --build"))).toEqual([expect.stringMatching(/^cmake --build shell\/build -j \d+ --target quillmere$/)]);
    expect(calls.at(-1)).toBe("run");
  });

  it("leaves the pages alone when nothing changed", async () => {
    expect(pagesBuilt(await makeRun())).toBe(false);
    expect(existsSync(join(tree, "build/client/index.html"))).toBe(true);
  });

  it.each([
    ["a page source changed", () => utimesSync(join(tree, "app/root.tsx"), new Date(), new Date(Date.now() + 5_000)), {}],
    ["a static page changed", () => writeFileSync(join(tree, "public/incoming-call.html"), "<!doctype html><p>\n"), {}],
    ["a file was added", () => writeFileSync(join(tree, "app/features/new.ts"), "export {};\n"), {}],
    ["a build setting differs", () => undefined, { VITE_API_BASE_URL: "https://api.example.com" }],
    ["the build output went", () => rmSync(join(tree, "build/client"), { recursive: true }), {}],
  ])("builds them again when %s", async (_what, change, env) => {
    await makeRun();
    change();
    expect(pagesBuilt(await makeRun(env))).toBe(true);
    expect(pagesBuilt(await makeRun(env))).toBe(false);
  });

  it("does not build the pages again for a changed test", async () => {
    await makeRun();
    writeFileSync(join(tree, "app/root.test.tsx"), "export const changed = 1;\n");
    expect(pagesBuilt(await makeRun())).toBe(false);
  });
});
