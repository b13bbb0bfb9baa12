// A test file's stand-in world with the per-case bookkeeping every browser
// test repeats: the world starts once for the file, each case opens its own
// signed-in contexts, and after every case those contexts close and the
// stand-in goes back to its seeded state.
import type { BrowserContext, Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, expect } from "vitest";
import { startStandInWorld, type SignedInOptions, type StandInWorld } from "./standIn";

export interface StandInWorldUse {
  /** What `startStandInWorld` gets (build settings, fixtures, browser flags). */
  start?: Parameters<typeof startStandInWorld>[0];
  /** Runs once the world is up, before the first case (a fixture flag the whole file starts from). */
  started?: (world: StandInWorld) => unknown;
  /** What every context of this file opens with unless a case says otherwise (size, permissions, …). */
  signedIn?: SignedInOptions;
  /** What each signed-in page does before a case gets it (wait for the home, answer dialogs). */
  prepare?: (page: Page) => unknown;
  /** Control paths cleared with DELETE after each case, after the reset ("/__control/rules", …). */
  clear?: readonly string[];
  /** What else a case leaves behind (a fixture flag set in place), put back after its contexts close, before the reset. */
  cleanup?: (world: StandInWorld) => unknown;
}

export interface StandInWorldHandle {
  /** The file's world; filled in before the first case. */
  world: StandInWorld;
  /** A signed-in context and its page, closed after the case. */
  open(options?: SignedInOptions): Promise<{ context: BrowserContext; page: Page }>;
  /** The page of a signed-in context, closed after the case. */
  signedIn(options?: SignedInOptions): Promise<Page>;
  /** A context the file opened its own way (signed out, another user), closed after the case like the others. */
  adopt<T extends { context: BrowserContext }>(opened: T): T;
  /** The case's last opened context. */
  context(): BrowserContext;
  /** Closes the case's contexts now (a case that opens the screen again, light then dark). */
  closeContexts(): Promise<void>;
}

/** Starts the file's stand-in world in beforeAll and resets it after every case. */
export function useStandInWorld(use: StandInWorldUse = {}): StandInWorldHandle {
  // Filled in place, so a file can take it apart at the top and use it in its cases.
  const world = {} as StandInWorld;
  let started = false;
  const contexts: BrowserContext[] = [];

  beforeAll(async () => {
    Object.assign(world, await startStandInWorld(use.start));
    started = true;
    await use.started?.(world);
  }, 300_000);
  afterAll(async () => {
    if (started) await world.close();
  });
  afterEach(async () => {
    await closeContexts();
    await use.cleanup?.(world);
    await world.control("POST", "/__control/reset");
    for (const path of use.clear ?? []) await world.control("DELETE", path);
  });

  async function closeContexts() {
    for (const context of contexts.splice(0)) await context.close();
  }

  async function open(options: SignedInOptions = {}) {
    const defaults = use.signedIn ?? {};
    const session = await world.signedIn({ ...defaults, ...options, contextOptions: { ...defaults.contextOptions, ...options.contextOptions } });
    contexts.push(session.context);
    await use.prepare?.(session.page);
    return session;
  }

  return {
    world,
    open,
    signedIn: async (options) => (await open(options)).page,
    adopt(opened) {
      contexts.push(opened.context);
      return opened;
    },
    context() {
      const last = contexts.at(-1);
      if (!last) throw new Error("no context is open in this case");
      return last;
    },
    closeContexts,
  };
}

/** `expect.poll` with this file's wait: screens on a loaded machine take their time. */
export function pollWithin(timeout: number, interval?: number) {
  return <T>(read: () => T | Promise<T>) => expect.poll(read, interval === undefined ? { timeout } : { timeout, interval });
}

/**
 * Runs `act` (a Save pressed, a switch flipped) and waits until the stand-in
 * has logged exactly one more `operation`. A toast left up by an earlier
 * write reads the same as this one's, so a case waits on the write itself
 * before it reads the toast or the request.
 */
export async function oneMoreWrite(world: StandInWorld, operation: string, act: () => Promise<unknown>, timeout = 20_000) {
  const before = (await world.requests(operation)).length;
  await act();
  await expect.poll(async () => (await world.requests(operation)).length, { timeout }).toBe(before + 1);
}
