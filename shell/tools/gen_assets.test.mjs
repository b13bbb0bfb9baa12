import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import { brotliDecompressSync } from "node:zlib";

import { buildIndex, lookup } from "./assets/phf.mjs";
import { buildTable, sourceHash } from "./gen_assets.mjs";

const tools = path.dirname(fileURLToPath(import.meta.url));

test("the index places every key in its own slot and finds only stored keys", () => {
  for (const count of [1, 2, 7, 222, 1000]) {
    const keys = Array.from({ length: count }, (_, i) => `/assets/chunk-${i.toString(36)}.js`);
    const index = buildIndex(keys);
    assert.equal(index.displacements.length, Math.ceil(count / 5));
    assert.deepEqual([...index.slots].sort((a, b) => a - b), keys.map((_, i) => i));
    keys.forEach((key) => assert.equal(keys[index.slots[lookup(index, keys, key)]], key));
    assert.equal(lookup(index, keys, "/assets/missing.js"), -1);
  }
});

test("the index is the same on every build", () => {
  const keys = ["/index.html", "/_headers", "/assets/root-oB51LwJN.css"];
  assert.deepEqual(buildIndex(keys), buildIndex(keys));
});

test("every entry decompresses to its file and carries its source hash", () => {
  const files = [
    { key: "/index.html", bytes: Buffer.from("<!doctype html>") },
    { key: "/assets/a-AbCd1234.js", bytes: Buffer.from("console.log(1)") },
    { key: "/assets/empty.txt", bytes: Buffer.alloc(0) },
  ];
  const { table, blob } = buildTable(files, { quality: 5 });
  assert.equal(table.entries.length, 3);
  for (const entry of table.entries) {
    const file = files.find((f) => f.key === entry.key);
    const data = brotliDecompressSync(blob.subarray(entry.offset, entry.offset + entry.compressedSize));
    assert.deepEqual(data, file.bytes);
    assert.equal(entry.size, file.bytes.length);
    assert.equal(entry.hash, sourceHash(file.bytes));
  }
  assert.deepEqual(table.scriptHashes, [sourceHash(Buffer.from("console.log(1)"))]);
  assert.match(sourceHash(Buffer.from("")), /^'sha256-47DEQpj8HBSa\+\/TImW\+5JCeuQeRkm5NMpJWZG3hSuFU='$/);
});

test("the generator writes the blob, the source and the header, and refuses a missing folder", () => {
  const dir = mkdtempSync(path.join(tmpdir(), "gen-assets-"));
  try {
    mkdirSync(path.join(dir, "pages", "assets"), { recursive: true });
    writeFileSync(path.join(dir, "pages", "index.html"), "<p>hi</p>");
    writeFileSync(path.join(dir, "pages", "assets", "x-12345678.js"), "1");
    const gen = (root) =>
      spawnSync(process.execPath, [path.join(tools, "gen_assets.mjs"), "--root", root, "--out-dir", path.join(dir, "out")], {
        encoding: "utf8",
      });
    const ok = gen(path.join(dir, "pages"));
    assert.equal(ok.status, 0, ok.stderr);
    const cpp = readFileSync(path.join(dir, "out", "embedded_assets.cpp"), "utf8");
    assert.match(cpp, /\.incbin \\".*embedded_assets\.bin\\"/);
    assert.match(cpp, /"\/assets\/x-12345678\.js"/);
    assert.match(readFileSync(path.join(dir, "out", "embedded_assets.h"), "utf8"), /const fw::AssetTable& embedded_assets\(\);/);
    const missing = gen(path.join(dir, "nothing"));
    assert.equal(missing.status, 1);
    assert.match(missing.stderr, /build the pages first/);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
