#!/usr/bin/env node
// Builds bench/callflow/page.tsx (with the pages' styles), runs it in headless Chromium and prints the result.
import { fileURLToPath } from "node:url";
import tailwindcss from "@tailwindcss/vite";
import { runBrowserBench } from "../lib/browser-bench.mjs";

await runBrowserBench({ folder: fileURLToPath(new URL(".", import.meta.url)), name: "call-flow editor with 150 steps", plugins: [tailwindcss()] });
