// The files of the pages' build, as asset-table keys: the path below the
// build folder with forward slashes and one leading "/".
import { readdirSync, readFileSync } from "node:fs";
import path from "node:path";

export function listFiles(root) {
  const found = [];
  const visit = (dir) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) visit(full);
      else if (entry.isFile()) found.push(full);
    }
  };
  visit(root);
  return found
    .map((file) => ({ key: "/" + path.relative(root, file).split(path.sep).join("/"), file }))
    .sort((a, b) => (a.key < b.key ? -1 : a.key > b.key ? 1 : 0));
}

export const isScript = (key) => /\.m?js$/.test(key);

export function readAll(root) {
  return listFiles(root).map(({ key, file }) => ({ key, bytes: readFileSync(file) }));
}
