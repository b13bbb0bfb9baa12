// Sending a failed WhatsApp message again, in Chromium against the stand-in:
// a double click on Retry of a failed text or template sends it once, the
// button shows the send on its way, and once it went the failed bubble makes
// way for the new message.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it, vi } from "vitest";
import { shot } from "../support/standIn";
import { pollWithin, useStandInWorld } from "../support/world";

const SCREENSHOTS = resolve("out/e2e-whatsapp-retry");
vi.setConfig({ testTimeout: 240_000 });
const poll = pollWithin(30_000, 250);

const stand = useStandInWorld({ clear: ["/__control/rules", "/__control/requests"] });
const { world } = stand;

async function openChat(id: string): Promise<Page> {
  const opened = await stand.open();
  const page = opened.page;
  page.setDefaultTimeout(60_000);
  await page.getByRole("button", { name: "Demo on WhatsApp" }).first().click();
  await page.locator(`[data-conversation-row=${id}]`).locator("button").first().click();
  await page.locator(`[data-thread=whatsapp][data-conversation=${id}] [data-wa-footer]`).waitFor();
  return page;
}

/** A message of ours that WhatsApp did not deliver, as the service sends it to the pages. */
async function pushFailed(fields: Record<string, unknown>) {
  const at = new Date(Date.now() - 60_000).toISOString();
  const payload = {
    team_id: "team_demo", sender_id: "wa_demo", conversation_id: "conv_wa_open", context_wamid: null, direction: "outbound", sender: "user", user_id: "usr_demo",
    media: null, media_state: null, status: "failed", error: { code: 131047, title: "Re-engagement message" }, template: null, created_at: at, updated_at: at, ...fields,
  };
  await world.control("POST", "/__control/ws/push", {
    message: { type: "history_sync_frame", cursor: `retry-${fields.id}`, done: true, has_more: false, reset: false, changes: [{ entity: "whatsapp_message", change_type: "upsert", entity_id: fields.id, payload }] },
  });
}

const held = async () => (await world.control("GET", "/__control/held")).held as Array<{ operation: string }>;

describe("retrying a failed message", () => {
  it.each([
    {
      name: "a text",
      operation: "sendWhatsappMessage",
      failed: { id: "wm_retry_text", wamid: "wamid.retry1", message_type: "text", body: "Your parcel is at the depot" },
      sent: { to: "+447700900123", kind: "text", body: "Your parcel is at the depot" },
      arrives: true,
    },
    {
      name: "a template",
      operation: "sendWhatsappTemplateMessage",
      failed: {
        id: "wm_retry_template",
        wamid: "wamid.retry2",
        message_type: "template",
        body: "Hi Priya, order #5120 ships Friday.",
        template: { templateId: "tpl_order_shipped_en", name: "order_shipped", language: "en", variables: ["Priya", "#5120", "Friday"], headerText: null, headerFileId: null, buttonUrlSuffix: "4471" },
      },
      sent: { to: "+447700900123", variables: ["Priya", "#5120", "Friday"], header_text: null, header_file_id: null, button_url_suffix: "4471" },
      // The stand-in files template sends under its own conversations, not this one.
      arrives: false,
    },
  ])("$name goes once for a double click and its bubble makes way once it went", async ({ name, operation, failed, sent, arrives }) => {
    const page = await openChat("conv_wa_open");
    await pushFailed(failed);
    const bubble = page.locator(`[data-entry][data-server-id=${failed.id}]`);
    await bubble.getByText("Not delivered — Re-engagement message").waitFor();
    await world.control("POST", "/__control/hold", { operation });
    await bubble.getByRole("button", { name: "Retry" }).dblclick();
    const busy = bubble.getByRole("button", { name: "Sending…" });
    await busy.waitFor();
    expect(await busy.isDisabled()).toBe(true);
    await poll(async () => (await held()).length).toBe(1);
    await shot(page, SCREENSHOTS, `retry-sending-${name.replace(" ", "-")}-light`);
    // A third click while it is on its way does nothing either.
    await busy.click({ force: true });
    await page.waitForTimeout(300);
    expect(await held()).toHaveLength(1);

    await world.control("POST", "/__control/release");
    await bubble.waitFor({ state: "detached" });
    const requests = await world.requests(operation);
    expect(requests.map((r) => r.body)).toEqual([sent]);
    expect(await page.getByText("Could not send it again").count()).toBe(0);
    // The message that went arrives through sync in its place.
    if (arrives) await page.locator("[data-thread=whatsapp] [data-entry]", { hasText: failed.body.slice(0, 12) }).last().waitFor();
    await shot(page, SCREENSHOTS, `retry-replaced-${name.replace(" ", "-")}-light`);
  });

  it("a refused retry says so and keeps Retry", async () => {
    const page = await openChat("conv_wa_open");
    await pushFailed({ id: "wm_retry_refused", wamid: "wamid.retry3", message_type: "text", body: "See you Monday" });
    const bubble = page.locator("[data-entry][data-server-id=wm_retry_refused]");
    await world.control("POST", "/__control/fail", { operation: "sendWhatsappMessage", status: 502, times: 1 });
    await bubble.getByRole("button", { name: "Retry" }).click();
    await page.getByText("Could not send it again").waitFor();
    await bubble.getByRole("button", { name: "Retry" }).waitFor();
    await shot(page, SCREENSHOTS, "retry-refused-light");
  });
});
