import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { afterEach, beforeEach, test } from "node:test";
import { fileURLToPath } from "node:url";

const tools = path.dirname(fileURLToPath(import.meta.url));
const shell = path.resolve(tools, "..");

let dir;
beforeEach(() => {
  // A copy of the real inputs, so each case can break one of them.
  dir = mkdtempSync(path.join(tmpdir(), "gen-context-"));
  for (const file of ["app.json", "capabilities/default.json", "icons/32x32.rgba"]) {
    cpSync(path.join(shell, file), path.join(dir, file));
  }
  cpSync(path.join(tools, "permissions.json"), path.join(dir, "permissions.json"));
});
afterEach(() => rmSync(dir, { recursive: true, force: true }));

const out = () => path.join(dir, "out", "app_context.cpp");

function generate(...flags) {
  return spawnSync(
    process.execPath,
    [
      path.join(tools, "gen_context.mjs"),
      "--app", path.join(dir, "app.json"),
      "--permissions", path.join(dir, "permissions.json"),
      "--capability", path.join(dir, "capabilities/default.json"),
      "--out", out(),
      ...flags,
    ],
    { encoding: "utf8" },
  );
}

function edit(file, change) {
  const full = path.join(dir, file);
  const data = JSON.parse(readFileSync(full, "utf8"));
  change(data);
  writeFileSync(full, JSON.stringify(data));
}

test("a release build has no development server and the shipped identifier", () => {
  const run = generate();
  assert.equal(run.status, 0, run.stderr);
  const cpp = readFileSync(out(), "utf8");
  assert.match(cpp, /config\.build\.dev_url = std::nullopt;/);
  assert.match(cpp, /config\.identifier = "com\.quillmere\.app";/);
  assert.match(cpp, /package\.version = fw::SemVer\{0ULL, 3ULL, 62ULL, "", ""\};/);
});

test("development flags set the development server and identifier", () => {
  const run = generate("--dev-build", "--dev-identifier");
  assert.equal(run.status, 0, run.stderr);
  const cpp = readFileSync(out(), "utf8");
  assert.match(cpp, /config\.build\.dev_url = "http:\/\/localhost:5173\/";/);
  assert.match(cpp, /config\.identifier = "com\.quillmere\.app\.dev";/);
});

test("malformed inputs fail the build and write nothing", () => {
  const cases = [
    ["app.json", (d) => (d.version = "0.3"), /app\.json\.version: version "0\.3": expected MAJOR\.MINOR\.PATCH/],
    ["app.json", (d) => (d.version = "0.03.62"), /leading zeros/],
    ["app.json", (d) => (d.build.devUrl = "localhost:5173"), /devUrl: must be an http or https URL/],
    ["app.json", (d) => (d.build.devUrl = "not a url"), /devUrl: "not a url" is not a URL/],
    ["app.json", (d) => (d.identifier = "com/quillmere/../app"), /identifier: .* is not a reverse-domain name/],
    ["app.json", (d) => (d.windows[0].resizeable = false), /windows\[0\]: unknown key "resizeable"/],
    ["app.json", (d) => (d.windows[0].page = "https://example.com/"), /page: must be a path inside the embedded assets/],
    ["app.json", (d) => (d.windows[0].backgroundColor = [255, 255, 256, 255]), /backgroundColor/],
    ["app.json", (d) => (d.windowIcon.width = 16), /32x32\.rgba: 4096 bytes, a 16x32 RGBA image has 2048/],
    ["capabilities/default.json", (d) => d.commands.push("plugin:window|clsoe"), /core:window has no command "clsoe"/],
    ["capabilities/default.json", (d) => d.commands.push("plugin:windows|close"), /no command group "windows"/],
    ["capabilities/default.json", (d) => d.commands.push("window|close"), /not of the form plugin:GROUP\|COMMAND/],
    ["capabilities/default.json", (d) => d.commands.push(d.commands[0]), /is listed twice/],
    ["capabilities/default.json", (d) => (d.local = false), /only local pages can be granted commands/],
    ["permissions.json", (d) => d.groups[0].default.push("nope"), /"nope" is not a command of core:app/],
  ];
  for (const [file, change, message] of cases) {
    const original = readFileSync(path.join(dir, file));
    edit(file, change);
    const run = generate();
    assert.equal(run.status, 1, `${file}: ${change}`);
    assert.match(run.stderr, message);
    assert.equal(existsSync(out()), false, `${file}: ${change} wrote output`);
    writeFileSync(path.join(dir, file), original);
  }
});
