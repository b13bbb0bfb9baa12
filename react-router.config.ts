import type { Config } from "@react-router/dev/config";

// Single-page build: no server rendering; the output in build/client is what
// the shell embeds and what a static host serves. Browser tests build into a
// folder of their own (QUILLMERE_BUILD_DIR) so they never replace that output.
export default {
  ssr: false,
  buildDirectory: process.env.QUILLMERE_BUILD_DIR || "build",
  appDirectory: "app",
} satisfies Config;
