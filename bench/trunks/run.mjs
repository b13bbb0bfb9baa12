#!/usr/bin/env node
// Builds bench/trunks/page.tsx (with the pages' styles), runs it in headless Chromium and prints the result.
import { fileURLToPath } from "node:url";
import tailwindcss from "@tailwindcss/vite";
import { runBrowserBench } from "../lib/browser-bench.mjs";

await runBrowserBench({ folder: fileURLToPath(new URL(".", import.meta.url)), name: "SIP trunks: a 1,000-line paste and a trunk of 2,000 numbers", plugins: [tailwindcss()] });
