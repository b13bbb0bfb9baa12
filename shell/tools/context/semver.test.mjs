import assert from "node:assert/strict";
import { test } from "node:test";

import { parseSemVer } from "./semver.mjs";

test("parses well-formed versions", () => {
  const cases = [
    ["0.3.62", [0n, 3n, 62n, "", ""]],
    ["1.0.0-alpha.1", [1n, 0n, 0n, "alpha.1", ""]],
    ["1.0.0+20240101.sha-5114f85", [1n, 0n, 0n, "", "20240101.sha-5114f85"]],
    ["2.10.3-rc.0+build.007", [2n, 10n, 3n, "rc.0", "build.007"]],
    ["1.0.0-x-y-z.--", [1n, 0n, 0n, "x-y-z.--", ""]],
    ["18446744073709551615.0.0", [18446744073709551615n, 0n, 0n, "", ""]],
  ];
  for (const [text, [major, minor, patch, pre, build]] of cases) {
    assert.deepEqual(parseSemVer(text), { major, minor, patch, pre, build }, text);
  }
});

test("rejects malformed versions", () => {
  const cases = [
    "",
    "0.3",
    "0.3.62.1",
    "v0.3.62",
    "0.03.62",
    "0.3.x",
    "0.3.62-",
    "0.3.62+",
    "0.3.62-alpha..1",
    "0.3.62-01",
    "0.3.62+build!",
    " 0.3.62",
    "18446744073709551616.0.0",
  ];
  for (const text of cases) {
    assert.throws(() => parseSemVer(text), /version/, JSON.stringify(text));
  }
  assert.throws(() => parseSemVer(undefined), /version must be a text/);
});
