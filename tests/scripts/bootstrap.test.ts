// @vitest-environment node
// scripts/bootstrap names the Node.js the build needs when the machine's is
// older, before it installs anything. The cases stop after that check
// (--node-only): the install itself would run dpkg and npm ci in the middle
// of the other suites.
import { execFile } from "node:child_process";
import { chmodSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { afterAll, describe, expect, it } from "vitest";

const run = promisify(execFile);
const fakes = mkdtempSync(join(tmpdir(), "qm-bootstrap-"));
afterAll(() => rmSync(fakes, { recursive: true, force: true }));

/** Runs bootstrap with a `node` that reports `version` (and is the real one for anything else); its exit code and what it said. */
async function bootstrapWithNode(version: string): Promise<{ code: number; output: string }> {
  const bin = mkdtempSync(join(fakes, "bin-"));
  writeFileSync(
    join(bin, "node"),
    `#!/bin/sh\nif [ "$1" = "-p" ] && [ "$2" = "process.versions.node" ]; then echo ${version}; exit 0; fi\nexec ${process.execPath} "$@"\n`,
  );
  chmodSync(join(bin, "node"), 0o755);
  try {
    const { stdout, stderr } = await run("scripts/bootstrap", ["--node-only"], { env: { ...process.env, PATH: `${bin}:${process.env.PATH}` } });
    return { code: 0, output: stdout + stderr };
  } catch (error) {
    const failed = error as { code: number; stdout: string; stderr: string };
    return { code: failed.code, output: failed.stdout + failed.stderr };
  }
}

describe("bootstrap's Node.js check", () => {
  it.each(["18.20.4", "20.11.1", "20.18.3", "21.7.3", "22.11.0"])("refuses Node %s, naming the version needed", async (version) => {
    const { code, output } = await bootstrapWithNode(version);
    expect(code).toBe(1);
    expect(output).toContain(`this machine has Node.js ${version}; the build needs Node.js 20.19 or newer (on the 22 line 22.12 or newer)`);
  });

  it("goes on with Node 20.19", async () => {
    const { code, output } = await bootstrapWithNode("20.19.0");
    expect(output).not.toContain("the build needs");
    expect(output).toContain("bootstrap: Node.js 20.19.0 is new enough");
    expect(code).toBe(0);
  });
});
