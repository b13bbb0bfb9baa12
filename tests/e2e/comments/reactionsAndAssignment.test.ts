// Comment reactions and assignment lines in Chromium against the stand-in:
// "React" on a comment adds a chip and picking it again takes it away; a
// phone thread's assignment lines link the teammate they name and end with
// "Archive" while the conversation is left with nobody.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it, vi } from "vitest";
import { shot } from "../support/standIn";
import { pollWithin, useStandInWorld } from "../support/world";

const SCREENSHOTS = resolve("out/e2e-comments");
vi.setConfig({ testTimeout: 240_000 });
const poll = pollWithin(30_000, 250);

const stand = useStandInWorld({ clear: ["/__control/requests"] });
const { world } = stand;

async function openConversation(id: string): Promise<Page> {
  const signed = await stand.open();
  const page = signed.page;
  page.setDefaultTimeout(60_000);
  await page.locator(`[data-conversation-row=${id}]`).locator("button").first().click();
  await page.locator(`[data-thread=phone][data-conversation=${id}] [data-thread-list][data-placed]`).waitFor();
  return page;
}

describe("comment reactions", () => {
  it("React adds the viewer's chip through the service; picking it again takes it away", async () => {
    const page = await openConversation("conv_comments_margaret");
    await page.locator("[data-thread=phone]").locator("button", { hasText: "1 comment" }).click();
    const comment = page.locator("[data-comment-list] [data-server-id=cmt_comments_quote]");
    await comment.waitFor();
    await comment.hover();
    await comment.getByRole("button", { name: "Comment options" }).click();
    await page.getByRole("menuitem", { name: "React" }).click();
    await page.getByRole("group", { name: "Reactions" }).getByRole("button", { name: "🎉" }).click();
    const chip = comment.getByRole("button", { name: "🎉 1" });
    await chip.waitFor();
    expect(await chip.getAttribute("data-mine")).toBe("");
    const added = await world.requests("addReaction");
    expect(added.map((r) => [r.path, r.body])).toEqual([["/phone-numbers/pn_demo/reactions", { parent_type: "comment", parent_id: "cmt_comments_quote", emoji: "🎉" }]]);
    await shot(page, SCREENSHOTS, "comment-reaction-light");

    await chip.click();
    await chip.waitFor({ state: "detached" });
    const removed = await world.requests("removeReaction");
    expect(removed.map((r) => r.body)).toEqual([{ parent_type: "comment", parent_id: "cmt_comments_quote", emoji: "🎉" }]);
  });
});

describe("assignment lines", () => {
  it("name the teammate as a chat link, and the newest unassignment offers Archive until the conversation is archived", async () => {
    const page = await openConversation("conv_comments_radia");
    const lines = page.locator("[data-thread=phone] [data-assignment-event]");
    // Each line: the actor's face, the actor as a link, the rest of the sentence.
    await poll(() => lines.count()).toBe(2);
    const sentences = await lines.evaluateAll((rows) => rows.map((row) => [...row.querySelectorAll(":scope > span, :scope > button")].slice(1).map((part) => part.textContent).join(" ")));
    expect(sentences).toEqual(["Sam Teammate took this conversation", "Sam Teammate returned this to the team Archive"]);
    await expect(lines.nth(0).getByRole("button", { name: "Archive" }).count()).resolves.toBe(0);
    await shot(page, SCREENSHOTS, "assignment-lines-light");

    await lines.nth(1).getByRole("button", { name: "Archive" }).click();
    await poll(async () => (await world.requests("moveConversation")).map((r) => [r.path, r.body])).toEqual([["/conversations/conv_comments_radia/folder", { folder_id: "fld_inbox_done" }]]);
    await poll(() => lines.nth(1).getByRole("button", { name: "Archive" }).count()).toBe(0);

    await lines.nth(0).getByRole("button", { name: "Open chat with Sam Teammate" }).click();
    await page.locator("[data-thread=team]").waitFor();
  });
});
