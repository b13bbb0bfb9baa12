// The shared browser-test world itself: a signed-in page reaches the home, light and dark.
import { afterAll, beforeAll, describe, it } from "vitest";
import { startStandInWorld, type StandInWorld } from "./standIn";

let world: StandInWorld;
beforeAll(async () => {
  world = await startStandInWorld();
}, 300_000);
afterAll(() => world?.close());

describe("the stand-in world", () => {
  it.each([false, true])("signs in as the demo user (dark %s)", async (dark) => {
    const { context, page } = await world.signedIn({ dark });
    await page.getByRole("button", { name: "Contacts", exact: true }).first().waitFor();
    await context.close();
  });
});
