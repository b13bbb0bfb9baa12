// Writes the embedded asset table from the pages' build folder: every file
// compressed with brotli into one blob, a perfect-hash index over the keys,
// each file's SHA-256 in content-security-policy source form, and the list
// of script hashes. Output: NAME.bin, NAME.cpp and NAME.h in --out-dir.
//
//   node gen_assets.mjs --root build/client --out-dir DIR
//        [--name embedded_assets] [--namespace quillmere] [--quality 11]
import { createHash } from "node:crypto";
import { existsSync, mkdirSync, statSync, writeFileSync } from "node:fs";
import path from "node:path";
import { parseArgs } from "node:util";
import { brotliCompressSync, constants } from "node:zlib";

import { emitHeader, emitSource } from "./assets/emit.mjs";
import { buildIndex } from "./assets/phf.mjs";
import { isScript, readAll } from "./assets/walk.mjs";

export const sourceHash = (bytes) => `'sha256-${createHash("sha256").update(bytes).digest("base64")}'`;

export function compress(bytes, quality) {
  return brotliCompressSync(bytes, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: quality,
      [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  });
}

// files: [{key, bytes}] sorted by key. Returns the table model and the blob.
export function buildTable(files, { quality = 11 } = {}) {
  const keys = files.map((f) => f.key);
  const index = buildIndex(keys);
  const chunks = [];
  let offset = 0;
  const entries = index.slots.map((fileIndex) => {
    const { key, bytes } = files[fileIndex];
    const packed = compress(bytes, quality);
    chunks.push(packed);
    const entry = { key, offset, compressedSize: packed.length, size: bytes.length, hash: sourceHash(bytes) };
    offset += packed.length;
    return entry;
  });
  const scriptHashes = entries.filter((e) => isScript(e.key)).map((e) => e.hash);
  return { table: { seed: index.seed, displacements: index.displacements, entries, scriptHashes }, blob: Buffer.concat(chunks) };
}

function main() {
  const { values } = parseArgs({
    options: {
      root: { type: "string" },
      "out-dir": { type: "string" },
      name: { type: "string", default: "embedded_assets" },
      namespace: { type: "string", default: "quillmere" },
      quality: { type: "string", default: "11" },
    },
  });
  if (!values.root || !values["out-dir"]) throw new Error("usage: gen_assets.mjs --root DIR --out-dir DIR");
  if (!existsSync(values.root) || !statSync(values.root).isDirectory()) {
    throw new Error(`${values.root}: no such folder (build the pages first: npx react-router build)`);
  }
  if (!/^[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*$/.test(values.namespace) || !/^[A-Za-z_]\w*$/.test(values.name)) {
    throw new Error("--name and --namespace must be C++ identifiers");
  }
  const files = readAll(values.root);
  const { table, blob } = buildTable(files, { quality: Number(values.quality) });
  const outDir = path.resolve(values["out-dir"]);
  mkdirSync(outDir, { recursive: true });
  const blobPath = path.join(outDir, `${values.name}.bin`);
  const header = `${values.name}.h`;
  writeFileSync(blobPath, blob);
  writeFileSync(path.join(outDir, header), emitHeader(values));
  writeFileSync(
    path.join(outDir, `${values.name}.cpp`),
    emitSource({ namespace: values.namespace, name: values.name, header, blobPath, table }),
  );
  const raw = table.entries.reduce((sum, e) => sum + e.size, 0);
  console.log(`gen_assets: ${table.entries.length} files, ${raw} bytes, ${blob.length} compressed, ${table.scriptHashes.length} scripts`);
}

if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
  try {
    main();
  } catch (error) {
    console.error(`gen_assets: ${error.message}`);
    process.exit(1);
  }
}
