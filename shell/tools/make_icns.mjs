// Packs PNG files into an .icns container: the "icns" magic and total length,
// then one chunk per image (four-letter type, length including the 8-byte
// chunk header, PNG bytes). All lengths are big-endian.
//   node make_icns.mjs OUT.icns TYPE=FILE.png ...
import { readFileSync, writeFileSync } from "node:fs";

const [out, ...pairs] = process.argv.slice(2);
if (!out || pairs.length === 0) {
  console.error("usage: make_icns.mjs OUT.icns TYPE=FILE.png ...");
  process.exit(2);
}
const chunks = pairs.map((pair) => {
  const [type, file] = pair.split("=");
  if (!type || type.length !== 4 || !file) throw new Error(`bad chunk argument: ${pair}`);
  const png = readFileSync(file);
  const header = Buffer.alloc(8);
  header.write(type, 0, "latin1");
  header.writeUInt32BE(png.length + 8, 4);
  return Buffer.concat([header, png]);
});
const body = Buffer.concat(chunks);
const head = Buffer.alloc(8);
head.write("icns", 0, "latin1");
head.writeUInt32BE(body.length + 8, 4);
writeFileSync(out, Buffer.concat([head, body]));
