import { describe, expect, it } from "vitest";
import shellConfig from "../../../shell/app.json";
import { APP_VERSION } from "./build-settings";

describe("APP_VERSION", () => {
  it("is the version the shell is built with, so the pages and the program report one version", () => {
    expect(APP_VERSION).toBe(shellConfig.version);
    expect(APP_VERSION).toMatch(/^\d+\.\d+\.\d+$/);
  });
});
