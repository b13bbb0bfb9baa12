import { defineConfig } from "vitest/config";

// Unit tests run without the router's build plugin: they import modules
// directly and render components into jsdom.
export default defineConfig({
  test: {
    environment: "jsdom",
    include: ["app/**/*.test.{ts,tsx}", "tools/**/*.test.ts", "tests/fake-service/**/*.test.ts"],
    setupFiles: ["./app/test-setup.ts"],
  },
});
