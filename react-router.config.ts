import type { Config } from "@react-router/dev/config";

// Single-page build: no server rendering; the output in build/client is what
// the shell embeds and what a static host serves.
export default {
  ssr: false,
  buildDirectory: "build",
  appDirectory: "app",
} satisfies Config;
