// The shared per-file world: contexts of the file's size, each case's
// contexts closed and the stand-in reset before the next case, and a write
// counted from the stand-in's log rather than a toast.
import type { BrowserContext } from "playwright-core";
import { describe, expect, it } from "vitest";
import { oneMoreWrite, useStandInWorld } from "./world";

const { world, signedIn, open, adopt, context, closeContexts } = useStandInWorld({ signedIn: { width: 900, height: 700 } });
// What the first case leaves behind, for the second to look at.
const leftOpen: BrowserContext[] = [];

const logged = async () => (await world.control("GET", "/__control/requests")).requests as unknown[];

describe("a file's stand-in world", () => {
  it("opens signed-in pages of the file's size, a case's own size over it", async () => {
    const page = await signedIn();
    expect(page.viewportSize()).toEqual({ width: 900, height: 700 });
    await page.locator("[data-home]").waitFor();
    const narrow = await open({ width: 600 });
    expect(narrow.page.viewportSize()).toEqual({ width: 600, height: 700 });
    expect(context()).toBe(narrow.context);
    const own = adopt({ context: await world.browser.newContext() });
    leftOpen.push(page.context(), narrow.context, own.context);
    // A refused sign-in that would outlast the case without the reset.
    await world.control("POST", "/__control/fail", { method: "POST", path: "/auth/login-with-password", status: 500, times: 50 });
    expect(await logged()).not.toEqual([]);
  });

  it("closed every context of the case before, and reset the stand-in's log and rules", async () => {
    expect(leftOpen).toHaveLength(3);
    for (const left of leftOpen) expect(world.browser.contexts()).not.toContain(left);
    expect(await logged()).toEqual([]);
    expect(() => context()).toThrow("no context is open in this case");
    // No refusal is left over: this case signs in and reaches the home.
    const page = await signedIn();
    await page.locator("[data-home]").waitFor();
  });

  it("closes the case's contexts on demand", async () => {
    const first = await open();
    await closeContexts();
    expect(world.browser.contexts()).not.toContain(first.context);
    expect(() => context()).toThrow();
  });

  it("waits for exactly one more write of the operation", async () => {
    const write = () => fetch(`${world.service.url}/auth/login-with-password`, { method: "POST", headers: { "Content-Type": "application/json" }, body: "{}" });
    const operation = async () => {
      const log = (await world.control("GET", "/__control/requests")).requests as Array<{ operation: string }>;
      return log.at(-1)!.operation;
    };
    await write();
    const name = await operation();
    expect(name).toBeTruthy();
    await oneMoreWrite(world, name, write);
    await expect(oneMoreWrite(world, name, async () => undefined, 1_000)).rejects.toThrow();
  });
});
