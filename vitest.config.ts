import { defineConfig } from "vitest/config";

// Unit tests run without the router's build plugin: they import modules
// directly and render components into jsdom.
export default defineConfig({
  test: {
    environment: "jsdom",
    include: ["app/**/*.test.{ts,tsx}", "tools/**/*.test.ts", "tests/fake-service/**/*.test.ts", "tests/scripts/**/*.test.ts"],
    setupFiles: ["./app/test-setup.ts"],
    // Rendering whole screens into jsdom is slow on a loaded machine (cases
    // that take 5 s alone took over 30 s beside the browser lanes on a busy
    // machine); a stuck test still fails, just not on a hair trigger.
    testTimeout: 90_000,
    // A poll without a wait of its own waits for its event long enough for a
    // loaded two-core machine: the stand-in's first sync of the demo account
    // (about 1,400 rows) missed the default second there.
    expect: { poll: { timeout: 15_000 } },
  },
});
