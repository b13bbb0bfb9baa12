import { defineConfig } from "vitest/config";

// Browser tests: headless Chromium against the pages served on loopback.
export default defineConfig({
  test: {
    environment: "node",
    include: ["tests/e2e/**/*.test.ts"],
    testTimeout: 60_000,
    hookTimeout: 120_000,
    fileParallelism: false,
    // The pages are built once for the run (tests/e2e/support/sharedPages.ts).
    globalSetup: ["tests/e2e/support/pagesSetup.ts"],
  },
});
