import { execFileSync } from "node:child_process";
import { describe, expect, it } from "vitest";

describe("generated operation files", () => {
  it("are up to date with tools/api/operations.json", () => {
    // Exits 1 and names the stale file when a generated file differs.
    expect(() =>
      execFileSync(process.execPath, ["tools/gen-operations.mjs", "--check"], { stdio: "pipe", encoding: "utf8" }),
    ).not.toThrow();
  });
});
