#!/usr/bin/env node
// Builds bench/receptionist/page.tsx (with the pages' styles), runs it in
// headless Chromium with its fake microphone and prints the result. The
// preview panel's calls area is swapped for bench/receptionist/calling.ts, so
// the page drives a stand-in call engine while the audio stays real.
import { fileURLToPath } from "node:url";
import tailwindcss from "@tailwindcss/vite";
import { runBrowserBench } from "../lib/browser-bench.mjs";

const folder = fileURLToPath(new URL(".", import.meta.url));
const calling = fileURLToPath(new URL("./calling.ts", import.meta.url));
const standInEngine = {
  name: "receptionist-bench-calling",
  enforce: "pre",
  resolveId(source, importer) {
    if (source === "../../calls" && importer?.replaceAll("\\", "/").includes("/app/features/receptionist/preview/")) return calling;
    return null;
  },
};

await runBrowserBench({
  folder,
  name: "receptionist preview: 60 s live, 25 frames/s each way, 300 transcript lines",
  plugins: [standInEngine, tailwindcss()],
  args: ["--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream", "--autoplay-policy=no-user-gesture-required"],
});
