#!/usr/bin/env node
// Builds bench/db/page.ts, runs it in headless Chromium and prints the result.
import { fileURLToPath } from "node:url";
import { runBrowserBench } from "../lib/browser-bench.mjs";

await runBrowserBench({ folder: fileURLToPath(new URL(".", import.meta.url)), name: "local database upsert" });
