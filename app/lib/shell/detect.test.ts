import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeShell } from "./testing/fake-shell";

afterEach(() => {
  vi.restoreAllMocks();
  vi.resetModules();
});

describe("shell detection", () => {
  it.each([
    ["a browser on a Mac", false, "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)", [false, false, false, true, "web"]],
    ["a browser on Windows", false, "Mozilla/5.0 (Windows NT 10.0; Win64; x64)", [false, false, false, false, "web"]],
    ["the Windows shell", true, "Mozilla/5.0 (Windows NT 10.0; Win64; x64)", [true, false, true, false, "windows"]],
    ["the macOS shell", true, "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)", [true, true, false, true, "macos"]],
    ["the Linux shell", true, "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 Safari/605.1.15", [true, false, false, false, "windows"]],
    ["a browser on Linux", false, "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 Safari/605.1.15", [false, false, false, false, "web"]],
  ] as const)("%s", async (_, inShell, userAgent, expected) => {
    vi.spyOn(navigator, "userAgent", "get").mockReturnValue(userAgent);
    const fake = inShell ? installFakeShell() : null;
    const detect = await import("./detect");
    expect([detect.isDesktopShell, detect.isMacShell, detect.isWindowsShell, detect.isMacUserAgent, detect.shellPlatform]).toEqual(
      expected,
    );
    fake?.uninstall();
  });
});
