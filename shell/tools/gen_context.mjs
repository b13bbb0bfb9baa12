// Writes the C++ source of build_app_context from the shell's application
// configuration, its capability files, the permission catalogue and the raw
// RGBA window icon. Any malformed input fails here, at build time.
//
//   node gen_context.mjs --app APP.json --permissions PERMISSIONS.json
//        --capability CAP.json [--capability ...] --out OUT.cpp
//        [--page-script FILE ...] [--dev-build] [--dev-identifier]
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { parseArgs } from "node:util";

import { readCapability } from "./context/capability.mjs";
import { readCatalogue } from "./context/catalogue.mjs";
import { readConfig } from "./context/config.mjs";
import { emitContextCpp } from "./context/emit_cpp.mjs";

function readJson(file) {
  try {
    return JSON.parse(readFileSync(file, "utf8"));
  } catch (error) {
    throw new Error(`${file}: ${error.message}`);
  }
}

function main() {
  const { values } = parseArgs({
    options: {
      app: { type: "string" },
      permissions: { type: "string" },
      capability: { type: "string", multiple: true },
      "page-script": { type: "string", multiple: true, default: [] },
      out: { type: "string" },
      "dev-build": { type: "boolean", default: false },
      "dev-identifier": { type: "boolean", default: false },
    },
  });
  for (const required of ["app", "permissions", "capability", "out"]) {
    if (!values[required]) throw new Error(`missing --${required}`);
  }

  const config = readConfig(readJson(values.app), {
    devBuild: values["dev-build"],
    devIdentifier: values["dev-identifier"],
  });
  const iconFile = path.resolve(path.dirname(values.app), config.icon.file);
  const iconRgba = readFileSync(iconFile);
  const expected = config.icon.width * config.icon.height * 4;
  if (iconRgba.length !== expected) {
    throw new Error(`${iconFile}: ${iconRgba.length} bytes, a ${config.icon.width}x${config.icon.height} RGBA image has ${expected}`);
  }
  const catalogue = readCatalogue(readJson(values.permissions));
  const capabilities = values.capability.map((file) => readCapability(readJson(file), catalogue, file));

  const shellDir = path.resolve(path.dirname(values.app));
  const sources = [values.app, ...values.capability, values.permissions, iconFile].map((f) =>
    `shell/${path.relative(shellDir, path.resolve(f))}`,
  );
  const pageScripts = values["page-script"].map((file) => readFileSync(file, "utf8"));
  const cpp = emitContextCpp({ config, iconRgba, catalogue, capabilities, sources, pageScripts });
  mkdirSync(path.dirname(values.out), { recursive: true });
  writeFileSync(values.out, cpp);
}

try {
  main();
} catch (error) {
  console.error(`gen_context: ${error.message}`);
  process.exit(1);
}
