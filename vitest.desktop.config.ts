import { defineConfig } from "vitest/config";

// The real program on a private display with the stand-in service on the
// pages' own service address; run inside a network namespace of its own
// (scripts/in-netns scripts/with-display …), one file at a time.
export default defineConfig({
  test: {
    environment: "node",
    include: ["tests/desktop/**/*.test.ts"],
    // The desktop lane runs alone, but a loaded two-core machine draws the
    // real program in software: cases get minutes, not seconds.
    testTimeout: 240_000,
    // A failed case runs once more, as browser suites do on CI; one that
    // passes only then is printed as flaky (tests/flaky-reporter.ts).
    retry: 1,
    reporters: ["default", "./tests/flaky-reporter.ts"],
    hookTimeout: 240_000,
    fileParallelism: false,
  },
});
