import { availableParallelism } from "node:os";
import { defineConfig } from "vitest/config";

// Files run side by side: each has its own stand-in, site and browser on
// ports of its own, and spends most of its time waiting on pages, so even a
// 2-core machine runs two at once. QM_E2E_WORKERS sets the count.
const workers = Number(process.env.QM_E2E_WORKERS) || Math.min(4, Math.max(2, Math.floor(availableParallelism() / 2)));

// Browser tests: headless Chromium against the pages served on loopback.
export default defineConfig({
  test: {
    environment: "node",
    include: ["tests/e2e/**/*.test.ts"],
    testTimeout: 60_000,
    // A failed case runs once more, as browser suites do on CI; one that
    // passes only then is printed as flaky (tests/flaky-reporter.ts).
    retry: 1,
    reporters: ["default", "./tests/flaky-reporter.ts"],
    hookTimeout: 120_000,
    maxWorkers: workers,
    // A poll without a wait of its own waits on the screen long enough for
    // a loaded 2-core machine.
    expect: { poll: { timeout: 15_000 } },
    // The pages are built once for the run (tests/e2e/support/sharedPages.ts).
    globalSetup: ["tests/e2e/support/pagesSetup.ts"],
  },
});
