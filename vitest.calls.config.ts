import { defineConfig } from "vitest/config";

// Calls in Chromium against the stand-in's WebRTC peer, inside a network
// namespace of their own (scripts/in-netns): one browser, cases in order.
export default defineConfig({
  test: {
    environment: "node",
    include: ["tests/calls-e2e/**/*.test.ts"],
    // Cases open the home light and dark, each a full page boot.
    testTimeout: 120_000,
    // A failed case runs once more, as browser suites do on CI; one that
    // passes only then is printed as flaky (tests/flaky-reporter.ts).
    retry: 1,
    reporters: ["default", "./tests/flaky-reporter.ts"],
    hookTimeout: 180_000,
    fileParallelism: false,
    // A poll without a wait of its own waits on the screen long enough for
    // a loaded 2-core machine.
    expect: { poll: { timeout: 15_000 } },
    // The pages are built once for the run (tests/calls-e2e/pagesSetup.ts).
    globalSetup: ["tests/calls-e2e/pagesSetup.ts"],
  },
});
