#!/usr/bin/env node
// Builds bench/ask/page.tsx (with the pages' styles), runs it in headless Chromium and prints the result.
import { fileURLToPath } from "node:url";
import tailwindcss from "@tailwindcss/vite";
import { runBrowserBench } from "../lib/browser-bench.mjs";

await runBrowserBench({ folder: fileURLToPath(new URL(".", import.meta.url)), name: "ask: a 20,000-character answer streamed into a 100-turn thread", plugins: [tailwindcss()] });
