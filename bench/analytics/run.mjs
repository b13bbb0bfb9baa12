#!/usr/bin/env node
// Builds bench/analytics/page.tsx (with the pages' styles), runs it in headless Chromium and prints the result.
import { fileURLToPath } from "node:url";
import tailwindcss from "@tailwindcss/vite";
import { runBrowserBench } from "../lib/browser-bench.mjs";

await runBrowserBench({ folder: fileURLToPath(new URL(".", import.meta.url)), name: "analytics", plugins: [tailwindcss()] });
