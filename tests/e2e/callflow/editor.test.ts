// The call-flow editor in Chromium against the stand-in: opening it from a
// number's page, the seeded flows, the palette and drops, connections and
// deletions, the step settings, publishing with its toast, the conflict
// dialog, the newer-version banner and the unsaved-changes question, with
// screenshots of each screen in light and dark.
import { resolve } from "node:path";
import type { Locator, Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { openNumberPage, openSettingsTab } from "../support/locators";
import { shot } from "../support/standIn";
import { pollWithin, useStandInWorld } from "../support/world";

const SHOTS = resolve("out/e2e-callflow");
const poll = pollWithin(15_000);
const stand = useStandInWorld({ signedIn: { width: 1440, height: 900 } });
const { world, signedIn } = stand;

const configure = (page: Page, title: string) =>
  page.locator("[data-layout]").filter({ has: page.getByText(title, { exact: true }) }).filter({ has: page.getByRole("button", { name: "Configure" }) }).getByRole("button", { name: "Configure" });
const editor = (page: Page) => page.locator("[data-call-flow-editor]");
const card = (page: Page, id: string) => page.locator(`.react-flow__node[data-id="${id}"]`);
const cardsOf = (page: Page, kind: string) => page.locator(`.react-flow__node:has([data-step="${kind}"])`);
const toast = (page: Page) => page.getByRole("status").or(page.getByRole("alert")).filter({ hasText: /published|publish/i }).first();
const publishButton = (page: Page) => editor(page).getByRole("button", { name: /^Publish/ });

/** Settings → Numbers → the number → "Call flow" → Configure. */
async function openEditor(page: Page, label: string) {
  await openNumberPage(page, label);
  if (label === "Main line") {
    // Never published: Ring behavior goes to "Call flow" first.
    await page.getByRole("button", { name: "Ring behavior" }).click();
    await page.getByRole("menuitem", { name: "Call flow" }).click();
  }
  await configure(page, "Call flow").click();
  await editor(page).waitFor();
  await page.locator(".react-flow__node").first().waitFor();
}

async function flows() {
  return (await world.control("GET", "/__control/callflow")) as { flows: Array<{ phone_number_id: string; version: number; canvas: any; nodes: any[]; root_node_id: string | null }>; publishes: any[] };
}

/** Drags from one handle to another with real pointer moves. */
async function connect(page: Page, from: Locator, to: Locator) {
  const a = (await from.boundingBox())!;
  const b = (await to.boundingBox())!;
  await page.mouse.move(a.x + a.width / 2, a.y + a.height / 2);
  await page.mouse.down();
  await page.mouse.move((a.x + b.x) / 2, (a.y + b.y) / 2, { steps: 5 });
  await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2, { steps: 5 });
  await page.mouse.up();
}

/** Drags a palette item onto the canvas at a point given as fractions of its size. */
async function dropAt(page: Page, kind: string, fx: number, fy: number) {
  const pane = page.locator("[data-canvas] .react-flow__pane");
  const box = (await pane.boundingBox())!;
  await page.locator(`[data-palette-item="${kind}"]`).dragTo(pane, { targetPosition: { x: box.width * fx, y: box.height * fy } });
}

const sourceHandle = (node: Locator, branch: string) => node.locator(`.react-flow__handle.source[data-handleid="${branch}"]`);
const targetHandle = (node: Locator) => node.locator(".react-flow__handle.target");

const stepPanel = (page: Page) => page.getByRole("complementary", { name: "Step settings" });
const nodeIds = (page: Page) => page.locator(".react-flow__node").evaluateAll((els) => els.map((e) => e.getAttribute("data-id")));
const edgeCount = (page: Page) => page.locator(".react-flow__edge").count();

/** A drop on the canvas carrying the given data, as another page or the desktop would send it. */
async function craftedDrop(page: Page, items: Array<{ type: string; data: string } | { file: string }>) {
  const box = (await page.locator("[data-canvas]").boundingBox())!;
  await page.evaluate(
    ({ items, x, y }) => {
      const dt = new DataTransfer();
      for (const item of items) {
        if ("file" in item) dt.items.add(new File(["hello"], item.file, { type: "text/plain" }));
        else dt.setData(item.type, item.data);
      }
      const target = document.querySelector("[data-canvas] .react-flow__pane")!;
      target.dispatchEvent(new DragEvent("dragover", { dataTransfer: dt, clientX: x, clientY: y, bubbles: true, cancelable: true }));
      target.dispatchEvent(new DragEvent("drop", { dataTransfer: dt, clientX: x, clientY: y, bubbles: true, cancelable: true }));
    },
    { items, x: box.x + box.width / 2, y: box.y + box.height / 2 },
  );
}

describe("opening the editor", () => {
  it("Support desk opens as saved with summaries; Old menu opens rebuilt, Send SMS greyed and inert", async () => {
    const page = await signedIn();
    await openEditor(page, "Support desk");
    await poll(() => page.locator(".react-flow__node").count()).toBe(5);
    await poll(() => card(page, "sd_menu").locator("[data-branch]").allInnerTexts()).toEqual(["1. Sales", "2. Billing", "3. Support"]);
    await poll(() => card(page, "sd_ring").locator("[data-headline]").innerText()).toBe("2 to ring · all at once");
    expect(await card(page, "sd_menu").locator("[data-summary]").innerText()).toContain("Waits 10s · plays 3 times");
    expect(await publishButton(page).isDisabled()).toBe(true);
    // The start card has no left handle and no delete button.
    expect(await targetHandle(card(page, "start")).count()).toBe(0);
    expect(await card(page, "start").getByRole("button", { name: "Delete step" }).count()).toBe(0);
    await shot(page, SHOTS, "support-desk-light");
    await editor(page).getByRole("button", { name: "Close" }).click();
    await editor(page).waitFor({ state: "detached" });

    await page.getByRole("button", { name: "Numbers" }).first().click();
    await page.getByRole("row", { name: "Old menu" }).click();
    await page.locator("[data-number-page]").waitFor();
    await configure(page, "Call flow").click();
    await editor(page).waitFor();
    await poll(() => card(page, "om_menu").count()).toBe(1);
    const x = async (id: string) => (await card(page, id).boundingBox())!.x;
    // Rebuilt in columns: the menu one column right of the entry.
    expect(Math.round(await x("om_menu")) - Math.round(await x("start"))).toBeGreaterThan(100);
    const sms = page.locator('[data-palette-item="send_sms"]');
    expect(await sms.getAttribute("aria-disabled")).toBe("true");
    expect(await sms.getAttribute("draggable")).toBe("false");
    await sms.hover();
    await page.getByText("Enable SMS on this number to use it").waitFor();
    await shot(page, SHOTS, "old-menu-sms-tooltip");
    const before = await page.locator(".react-flow__node").count();
    await sms.click({ force: true });
    await sms.dragTo(page.locator("[data-canvas]"), { force: true });
    await craftedDrop(page, [{ type: "application/call-flow-node", data: "send_sms" }]);
    expect(await page.locator(".react-flow__node").count()).toBe(before);
  });

  it("dark: the seeded flow, a ring step's settings, the step picker", async () => {
    const page = await signedIn({ dark: true });
    await openEditor(page, "Support desk");
    await poll(() => page.locator(".react-flow__node").count()).toBe(5);
    await shot(page, SHOTS, "support-desk-dark");
    await card(page, "sd_ring").click();
    await stepPanel(page).getByText("Ring targets").waitFor();
    await shot(page, SHOTS, "ring-settings-dark");
    await stepPanel(page).getByRole("combobox", { name: "If no answer" }).click();
    await page.getByRole("listbox", { name: "Steps" }).waitFor();
    await shot(page, SHOTS, "step-picker-dark");
    // Escape closes the picker only: the editor stays, nothing is asked.
    await page.keyboard.press("Escape");
    await poll(() => page.getByRole("listbox", { name: "Steps" }).count()).toBe(0);
    expect(await editor(page).count()).toBe(1);
    expect(await page.getByRole("dialog", { name: "Discard changes?" }).count()).toBe(0);

    await world.control("POST", "/__control/callflow/publish", { phone_number_id: "pn_support" });
    await editor(page).locator("[data-newer-version]").waitFor();
    await page.locator('[data-palette-item="end_call"]').click();
    await shot(page, SHOTS, "banner-dark");
    await publishButton(page).click();
    const conflict = page.getByRole("dialog", { name: "This call flow has a newer version" });
    await conflict.waitFor();
    await shot(page, SHOTS, "conflict-dark");
    await page.keyboard.press("Escape");
    await conflict.waitFor({ state: "detached" });
    expect(await editor(page).count()).toBe(1);
    await editor(page).getByRole("button", { name: "Close" }).click();
    await page.getByRole("dialog", { name: "Discard changes?" }).waitFor();
    await shot(page, SHOTS, "discard-close-dark");
  });
});

describe("step settings", () => {
  it("every kind's settings, the queue panel and the extension roster", async () => {
    const page = await signedIn();
    await openEditor(page, "Support desk");
    await poll(() => page.locator(".react-flow__node").count()).toBe(5);
    // Selecting a step is no edit.
    await card(page, "sd_voicemail").locator("[data-headline]").click();
    await stepPanel(page).locator('[data-step-settings="voicemail"]').waitFor();
    expect(await publishButton(page).isDisabled()).toBe(true);
    const kinds = await page.locator("[data-palette-item]").evaluateAll((els) => els.map((e) => e.getAttribute("data-palette-item")!));
    for (const kind of kinds) {
      // Each lands in a part of the canvas the settings never cover, and goes again after its picture.
      await dropAt(page, kind, 0.2, 0.75);
      const added = cardsOf(page, kind).last();
      await added.locator("[data-headline]").click();
      await stepPanel(page).locator(`[data-step-settings="${kind}"]`).waitFor();
      if (kind === "dial_by_extension") {
        const roster = stepPanel(page).locator("[data-extensions] li");
        await poll(() => roster.allInnerTexts()).toEqual(["12\nSam Teammate", "101\nRita Ortega", "102\nKai Nakamura"]);
        expect(await stepPanel(page).getByText(/have none yet\.$/).innerText()).toContain("Demo User");
      }
      if (kind === "call_queue") {
        await stepPanel(page).getByRole("button", { name: "Queue" }).click();
        await poll(() => page.getByRole("menuitem").allTextContents()).toEqual(["Select a queue", "🧾  Billing", "🌊  Overflow", "💼  Sales", "🛟  Support line"]);
        await page.getByRole("menuitem", { name: "💼  Sales" }).click();
        await poll(() => added.locator("[data-headline]").innerText()).toBe("Sales");
        await stepPanel(page).getByRole("button", { name: "Configure queue" }).click();
        await stepPanel(page).locator("[data-queue-panel]").getByText("💼  Sales").waitFor();
        await shot(page, SHOTS, "queue-panel-light");
        await stepPanel(page).getByRole("button", { name: "Back to step" }).click();
      }
      await shot(page, SHOTS, `step-settings-${kind}-light`);
      await added.hover();
      await added.getByRole("button", { name: "Delete step" }).click();
      await poll(() => stepPanel(page).count()).toBe(0);
    }
  });
});

describe("palette and canvas", () => {
  it("clicks cascade; Ring dragged onto a panned, zoomed canvas lands under the pointer; foreign drops add nothing", async () => {
    const page = await signedIn();
    await openEditor(page, "Main line");
    await page.locator('[data-palette-item="play"]').click();
    await page.locator('[data-palette-item="voicemail"]').click();
    await poll(() => page.locator(".react-flow__node").count()).toBe(3);
    // Pan and zoom first.
    const pane = page.locator("[data-canvas] .react-flow__pane");
    const box = (await pane.boundingBox())!;
    await page.mouse.move(box.x + 200, box.y + 500);
    await page.mouse.down();
    await page.mouse.move(box.x + 320, box.y + 560, { steps: 6 });
    await page.mouse.up();
    await editor(page).getByRole("button", { name: "Zoom out" }).click();
    const drop = { x: box.x + box.width * 0.6, y: box.y + box.height * 0.7 };
    await page.locator('[data-palette-item="ring"]').dragTo(pane, { targetPosition: { x: drop.x - box.x, y: drop.y - box.y } });
    await poll(() => cardsOf(page, "ring").count()).toBe(1);
    const ring = (await cardsOf(page, "ring").boundingBox())!;
    expect(drop.x).toBeGreaterThan(ring.x);
    expect(drop.x).toBeLessThan(ring.x + ring.width);
    expect(drop.y).toBeGreaterThan(ring.y);
    expect(drop.y).toBeLessThan(ring.y + ring.height);

    const count = await page.locator(".react-flow__node").count();
    await craftedDrop(page, [{ type: "text/plain", data: "ring" }]);
    await craftedDrop(page, [{ file: "notes.txt" }]);
    await craftedDrop(page, [{ type: "application/call-flow-node", data: "start" }]);
    await craftedDrop(page, [{ type: "application/call-flow-node", data: "__proto__" }]);
    await craftedDrop(page, [{ type: "application/call-flow-node", data: "constructor" }]);
    expect(await page.locator(".react-flow__node").count()).toBe(count);
    expect((await nodeIds(page)).filter((id) => id === "start")).toHaveLength(1);
  });

  it("connects, moves an edge on re-connect, refuses a node to itself, deletes with the button and Backspace but never the start", async () => {
    const page = await signedIn();
    await openEditor(page, "Main line");
    await dropAt(page, "ring", 0.45, 0.3);
    await dropAt(page, "voicemail", 0.75, 0.15);
    await dropAt(page, "end_call", 0.75, 0.65);
    await poll(() => page.locator(".react-flow__node").count()).toBe(4);
    const [ring, voicemail, end] = [cardsOf(page, "ring"), cardsOf(page, "voicemail"), cardsOf(page, "end_call")];
    await connect(page, sourceHandle(card(page, "start"), "next"), targetHandle(ring));
    await poll(() => edgeCount(page)).toBe(1);
    await connect(page, sourceHandle(ring, "no_answer"), targetHandle(voicemail));
    await poll(() => edgeCount(page)).toBe(2);
    // The same branch again: the edge moves.
    await connect(page, sourceHandle(ring, "no_answer"), targetHandle(end));
    await poll(() => edgeCount(page)).toBe(2);
    const [voicemailId, endId] = [await voicemail.getAttribute("data-id"), await end.getAttribute("data-id")];
    const edgeIds = () => page.locator(".react-flow__edge").evaluateAll((els) => els.map((e) => e.getAttribute("data-id") ?? ""));
    await poll(async () => (await edgeIds()).some((id) => id.includes(endId!))).toBe(true);
    expect((await edgeIds()).some((id) => id.includes(voicemailId!))).toBe(false);
    await poll(async () => (await ring.boundingBox()) !== null).toBe(true);
    // A node to itself: nothing.
    await connect(page, sourceHandle(ring, "no_answer"), targetHandle(ring));
    await poll(() => edgeCount(page)).toBe(2);
    expect(await publishButton(page).isDisabled()).toBe(false);
    // A connected branch row selects its step.
    await ring.locator('[data-branch="no_answer"]').click();
    await stepPanel(page).locator('[data-step-settings="end_call"]').waitFor();
    await shot(page, SHOTS, "connected-light");

    // Delete button: the step and its edge go.
    await editor(page).getByRole("button", { name: "Fit View" }).click();
    await end.hover();
    await end.getByRole("button", { name: "Delete step" }).click();
    await poll(() => cardsOf(page, "end_call").count()).toBe(0);
    await poll(() => edgeCount(page)).toBe(1);
    // Backspace on the selected start: refused.
    await card(page, "start").click();
    await page.keyboard.press("Backspace");
    expect(await card(page, "start").count()).toBe(1);
    // Backspace on the ring: gone with its edge.
    await ring.click();
    await page.keyboard.press("Backspace");
    await poll(() => cardsOf(page, "ring").count()).toBe(0);
    await poll(() => edgeCount(page)).toBe(0);
  });

  it("Backspace in a step's text area only edits the text", async () => {
    const page = await signedIn();
    await openEditor(page, "Support desk");
    await page.locator('[data-palette-item="ai_receptionist"]').click();
    await cardsOf(page, "ai_receptionist").click();
    const box = stepPanel(page).getByRole("textbox", { name: "First message" });
    await box.fill("Hello!");
    await box.press("Backspace");
    expect(await box.inputValue()).toBe("Hello");
    expect(await cardsOf(page, "ai_receptionist").count()).toBe(1);
    await shot(page, SHOTS, "receptionist-settings-light");
  });

  it("with summaries off every card shows its subtitle", async () => {
    const config = world.fixtures.answers.runtimeConfigHandler.config;
    config.enable_rich_flow_steps_web = false;
    try {
      const page = await signedIn();
      await openEditor(page, "Support desk");
      await poll(() => card(page, "sd_ring").locator("[data-headline]").innerText()).toBe("Ring your team to answer the call.");
      expect(await page.locator("[data-summary]").count()).toBe(0);
      await shot(page, SHOTS, "no-summaries-light");
    } finally {
      config.enable_rich_flow_steps_web = true;
    }
  });
});

describe("publishing", () => {
  it("end to end: Incoming call → Phone menu (Sound Store prompt) → Ring (three in order) and Voicemail, custom hours in New York; published, toasted, saved", async () => {
    const page = await signedIn();
    await openEditor(page, "Main line");
    await dropAt(page, "phone_menu", 0.3, 0.45);
    await dropAt(page, "ring", 0.62, 0.12);
    await dropAt(page, "voicemail", 0.62, 0.62);
    await dropAt(page, "business_hours", 0.3, 0.85);
    await poll(() => page.locator(".react-flow__node").count()).toBe(5);
    const [menu, ring, hours] = [cardsOf(page, "phone_menu"), cardsOf(page, "ring"), cardsOf(page, "business_hours")];
    await connect(page, sourceHandle(card(page, "start"), "next"), targetHandle(menu));
    await poll(() => edgeCount(page)).toBe(1);

    await menu.locator("[data-headline]").click();
    const panel = stepPanel(page);
    await panel.getByRole("button", { name: "Source" }).click();
    await page.getByRole("menuitem", { name: "Choose from Sound Store" }).click();
    await panel.getByRole("button", { name: "Sound", exact: true }).click();
    await page.getByRole("listbox", { name: "Sounds" }).getByRole("button", { name: "Main greeting", exact: true }).click();
    await panel.getByRole("combobox", { name: "Option 1 goes to" }).click();
    await page.getByRole("group", { name: "In this flow" }).getByRole("option", { name: /Ring/ }).click();
    await panel.getByRole("button", { name: "Add option" }).click();
    await panel.getByRole("combobox", { name: "Option 2 goes to" }).click();
    await page.getByRole("group", { name: "In this flow" }).getByRole("option", { name: /Voicemail/ }).click();
    await poll(() => edgeCount(page)).toBe(3);
    await shot(page, SHOTS, "menu-settings-light");

    await ring.locator("[data-headline]").click();
    await panel.getByRole("button", { name: "Sequential" }).click();
    await panel.getByRole("button", { name: "Add target" }).click();
    for (const name of ["Demo User", "Sam Teammate", "Rita Ortega"]) await page.getByRole("checkbox", { name: new RegExp(name) }).click();
    await page.getByRole("button", { name: "Add (3)" }).click();
    await poll(() => panel.locator("[data-target]").count()).toBe(3);
    await panel.getByText("Rings first").waitFor();
    await shot(page, SHOTS, "ring-sequential-light");

    await hours.locator("[data-headline]").click();
    await panel.getByRole("button", { name: "Schedule" }).click();
    await page.getByRole("menuitem", { name: "Custom hours" }).click();
    await panel.getByRole("combobox", { name: "Timezone" }).click();
    await page.getByRole("listbox", { name: "Timezones" }).getByRole("button", { name: /Eastern Time/ }).click();
    await poll(() => hours.locator("[data-headline]").innerText()).toBe("A schedule on this step · New York");
    await shot(page, SHOTS, "hours-settings-light");

    await publishButton(page).click();
    await toast(page).waitFor();
    expect(await toast(page).innerText()).toContain("Call flow published — 4 steps live");
    const flow = (await flows()).flows.find((f) => f.phone_number_id === "pn_demo")!;
    const [menuId, ringId, voicemailId, hoursId] = await Promise.all([menu, ring, cardsOf(page, "voicemail"), hours].map((c) => c.getAttribute("data-id")));
    expect(flow.version).toBe(1);
    expect(flow.root_node_id).toBe(menuId);
    const config = (id: string | null | undefined) => flow.nodes.find((n) => n.id === id)!.config;
    expect(flow.nodes.find((n) => n.id === menuId)!.node_type).toBe("dtmf_router");
    expect(config(menuId)).toMatchObject({ prompt_sound_id: "snd_main_greeting", mappings: { "1": ringId, "2": voicemailId } });
    expect(config(ringId)).toMatchObject({ ring_strategy: "sequential", targets: [{ user_id: "usr_demo" }, { user_id: "usr_sam" }, { user_id: "usr_rita" }] });
    expect(config(hoursId)).toMatchObject({ source: "custom", timezone: "America/New_York" });
    expect(config(hoursId).days).toHaveLength(7);
    await poll(() => publishButton(page).isDisabled()).toBe(true);

    await page.reload();
    await openEditor(page, "Main line");
    await poll(() => page.locator(".react-flow__node").count()).toBe(5);
    await poll(() => cardsOf(page, "phone_menu").locator("[data-branch]").allInnerTexts()).toEqual(["1. Option 1", "2. Option 2"]);
    expect(await publishButton(page).isDisabled()).toBe(true);
  });

  it("a teammate's publish shows the banner; Load latest asks while dirty; a stale publish opens the conflict; Publish mine anyway", async () => {
    const page = await signedIn();
    await openEditor(page, "Support desk");
    await poll(() => page.locator(".react-flow__node").count()).toBe(5);
    await world.control("POST", "/__control/callflow/publish", { phone_number_id: "pn_support" });
    const banner = editor(page).locator("[data-newer-version]");
    await banner.waitFor();
    expect(await banner.innerText()).toMatch(/Sam Teammate published this call flow (at|on) .*\. Your copy is from before that\./);
    await shot(page, SHOTS, "banner-light");
    await page.locator('[data-palette-item="end_call"]').click();
    await banner.getByRole("button", { name: "Load latest" }).click();
    const discard = page.getByRole("dialog", { name: "Discard changes?" });
    await discard.getByText("Loading the latest version replaces them.", { exact: false }).waitFor();
    await shot(page, SHOTS, "discard-load-latest-light");
    await discard.getByRole("button", { name: "Keep editing" }).click();
    await publishButton(page).click();
    const conflict = page.getByRole("dialog", { name: "This call flow has a newer version" });
    await conflict.waitFor();
    expect(await conflict.innerText()).toContain("Sam Teammate published it");
    await shot(page, SHOTS, "conflict-light");
    await conflict.getByRole("button", { name: "Publish mine anyway" }).click();
    await poll(async () => (await flows()).publishes.filter((p) => p.user_id === "usr_demo").length).toBe(1);
    expect((await world.requests("publishCallFlow")).map((r) => r.body.expected_version)).toEqual([3, 4]);
    await toast(page).waitFor();
    expect(await toast(page).innerText()).toContain("published");
    await poll(() => banner.count()).toBe(0);
  });

  it("a held publish with edits stays dirty; a 500 keeps the canvas; closing dirty asks and Keep editing keeps it", async () => {
    const page = await signedIn();
    await openEditor(page, "Support desk");
    await poll(() => page.locator(".react-flow__node").count()).toBe(5);
    await page.locator('[data-palette-item="end_call"]').click();
    await world.control("POST", "/__control/hold", { operation: "publishCallFlow", times: 1 });
    await publishButton(page).click();
    await poll(() => publishButton(page).innerText()).toBe("Publishing…");
    await page.locator('[data-palette-item="voicemail"]').click();
    await world.control("POST", "/__control/release", {});
    await toast(page).waitFor();
    await poll(() => publishButton(page).innerText()).toBe("Publish");
    expect(await publishButton(page).isDisabled()).toBe(false);

    await world.control("POST", "/__control/fail", { operation: "publishCallFlow", status: 500, times: 1 });
    await publishButton(page).click();
    await page.getByText("Couldn't publish the call flow. Please try again.").waitFor();
    expect(await page.locator(".react-flow__node").count()).toBe(7);
    expect(await publishButton(page).isDisabled()).toBe(false);

    await page.keyboard.press("Escape");
    const discard = page.getByRole("dialog", { name: "Discard changes?" });
    await discard.getByText("If you leave now, they'll be lost.", { exact: false }).waitFor();
    await shot(page, SHOTS, "discard-close-light");
    await discard.getByRole("button", { name: "Keep editing" }).click();
    expect(await page.locator(".react-flow__node").count()).toBe(7);
    await editor(page).getByRole("button", { name: "Close" }).click();
    await discard.getByRole("button", { name: "Discard changes" }).click();
    await editor(page).waitFor({ state: "detached" });
  });

  it("a failed first load says so and tries again", async () => {
    const page = await signedIn();
    await world.control("POST", "/__control/fail", { operation: "getCallFlow", status: 500, times: 20 });
    await page.locator("[data-home]").waitFor();
    await openSettingsTab(page, "Numbers");
    await page.getByRole("row", { name: "Support desk" }).click();
    await configure(page, "Call flow").click();
    await editor(page).getByText("Couldn't load this call flow.").waitFor();
    await shot(page, SHOTS, "load-failed-light");
    expect(await publishButton(page).isDisabled()).toBe(true);
    await world.control("DELETE", "/__control/rules");
    await editor(page).getByRole("button", { name: "Try again" }).click();
    await poll(() => page.locator(".react-flow__node").count()).toBe(5);
  });
});

describe("leaving with unsaved steps, and the keys that delete", () => {
  const discardDialog = (page: Page) => page.getByRole("dialog", { name: "Discard changes?" });
  /** What the page's reload would do: whether the browser is asked to question it. */
  const reloadAsks = (page: Page) =>
    page.evaluate(() => {
      const event = new Event("beforeunload", { cancelable: true });
      window.dispatchEvent(event);
      return event.defaultPrevented;
    });

  it("mod+, and a reload ask first; Keep editing keeps the steps; Discard changes goes where mod+, was headed", async () => {
    const page = await signedIn();
    await openEditor(page, "Support desk");
    await poll(() => page.locator(".react-flow__node").count()).toBe(5);
    expect(await reloadAsks(page)).toBe(false);
    await page.locator('[data-palette-item="end_call"]').click();
    await poll(() => page.locator(".react-flow__node").count()).toBe(6);
    expect(await reloadAsks(page)).toBe(true);

    await page.keyboard.press("Control+Comma");
    await discardDialog(page).getByText("If you leave now, they'll be lost.", { exact: false }).waitFor();
    await discardDialog(page).getByRole("button", { name: "Keep editing" }).click();
    await discardDialog(page).waitFor({ state: "detached" });
    expect(await editor(page).count()).toBe(1);
    expect(await page.locator(".react-flow__node").count()).toBe(6);

    await page.keyboard.press("Control+Comma");
    await discardDialog(page).getByRole("button", { name: "Discard changes" }).click();
    await editor(page).waitFor({ state: "detached" });
    // Settings stay where they were, the number's page under the editor.
    await page.locator("[data-number-page]").waitFor();
    expect(await reloadAsks(page)).toBe(false);
    await configure(page, "Call flow").click();
    await editor(page).waitFor();
    await poll(() => page.locator(".react-flow__node").count()).toBe(5);
  }, 120_000);

  it("the queue form in the queue panel: mod+, and a reload ask first; Keep editing keeps its name; Discard changes closes the editor", async () => {
    const page = await signedIn();
    await openEditor(page, "Support desk");
    await poll(() => page.locator(".react-flow__node").count()).toBe(5);
    await dropAt(page, "call_queue", 0.2, 0.75);
    const added = cardsOf(page, "call_queue").last();
    await added.locator("[data-headline]").click();
    await stepPanel(page).getByRole("button", { name: "Queue" }).click();
    await page.getByRole("menuitem", { name: "💼  Sales" }).click();
    await poll(() => added.locator("[data-headline]").innerText()).toBe("Sales");
    // Published: the flow holds nothing unsaved, only the form will.
    await publishButton(page).click();
    await toast(page).waitFor();
    await poll(() => reloadAsks(page)).toBe(false);
    await stepPanel(page).getByRole("button", { name: "Configure queue" }).click();
    const name = stepPanel(page).locator("[data-queue-panel]").getByRole("textbox", { name: "Name" });
    await poll(() => name.inputValue()).toBe("Sales");
    await name.fill("Sales floor");
    expect(await reloadAsks(page)).toBe(true);

    await page.keyboard.press("Control+Comma");
    await discardDialog(page).getByText("If you leave now, they'll be lost.", { exact: false }).waitFor();
    await shot(page, SHOTS, "queue-form-discard-light");
    await discardDialog(page).getByRole("button", { name: "Keep editing" }).click();
    await discardDialog(page).waitFor({ state: "detached" });
    expect(await name.inputValue()).toBe("Sales floor");
    await page.keyboard.press("Control+Comma");
    await discardDialog(page).getByRole("button", { name: "Discard changes" }).click();
    await editor(page).waitFor({ state: "detached" });
    await page.locator("[data-number-page]").waitFor();
    expect(await reloadAsks(page)).toBe(false);
    expect(await world.requests("updateCallQueue")).toEqual([]);
  }, 120_000);

  it("Backspace and Delete delete the selected step only while the focus is in the canvas", async () => {
    const page = await signedIn();
    await openEditor(page, "Support desk");
    await poll(() => page.locator(".react-flow__node").count()).toBe(5);
    await card(page, "sd_ring").locator("[data-headline]").click();
    await stepPanel(page).locator('[data-step-settings="ring"]').waitFor();
    // The focus on a control of the step's settings, then on a palette item: the step stays.
    await stepPanel(page).getByRole("button", { name: "Sequential" }).focus();
    await page.keyboard.press("Backspace");
    await page.keyboard.press("Delete");
    await page.locator('[data-palette-item="play"]').focus();
    await page.keyboard.press("Backspace");
    await page.keyboard.press("Delete");
    expect(await card(page, "sd_ring").count()).toBe(1);
    expect(await edgeCount(page)).toBe(5);
    expect(await publishButton(page).isDisabled()).toBe(true);
    // Back in the canvas, Delete takes it with its three links. The open step
    // settings cover the card's right half, its headline's middle among it:
    // the card is clicked where it shows.
    await card(page, "sd_ring").locator("[data-headline]").click({ position: { x: 8, y: 6 } });
    await page.keyboard.press("Delete");
    await poll(() => card(page, "sd_ring").count()).toBe(0);
    await poll(() => edgeCount(page)).toBe(2);
  }, 120_000);

  it("a menu option given another digit keeps its link drawn and its row connectable", async () => {
    const page = await signedIn();
    await openEditor(page, "Support desk");
    await poll(() => edgeCount(page)).toBe(5);
    const menu = card(page, "sd_menu");
    await menu.locator("[data-headline]").click();
    await stepPanel(page).getByRole("button", { name: "Digit for option 1" }).click();
    await page.getByRole("menuitem", { name: "4" }).click();
    await poll(() => menu.locator("[data-branch]").allInnerTexts()).toEqual(["4. Sales", "2. Billing", "3. Support"]);
    // The link of option 1 now leaves by key 4, from the row's own handle.
    await poll(() => edgeCount(page)).toBe(5);
    // Option 2, given digit 5, connects by dragging from its row.
    await stepPanel(page).getByRole("button", { name: "Digit for option 2" }).click();
    await page.getByRole("menuitem", { name: "5" }).click();
    await poll(() => menu.locator("[data-branch]").allInnerTexts()).toEqual(["4. Sales", "5. Billing", "3. Support"]);
    await editor(page).getByRole("button", { name: "Fit View" }).click();
    await connect(page, sourceHandle(menu, "5"), targetHandle(card(page, "sd_voicemail")));
    await poll(() => edgeCount(page)).toBe(6);
  }, 120_000);

  it("after a failed first load, Try again over added steps asks first", async () => {
    const page = await signedIn();
    await world.control("POST", "/__control/fail", { operation: "getCallFlow", status: 500, times: 20 });
    await page.locator("[data-home]").waitFor();
    await openSettingsTab(page, "Numbers");
    await page.getByRole("row", { name: "Support desk" }).click();
    await configure(page, "Call flow").click();
    await editor(page).getByText("Couldn't load this call flow.").waitFor();
    await page.locator('[data-palette-item="play"]').click();
    await poll(() => page.locator(".react-flow__node").count()).toBe(2);
    await world.control("DELETE", "/__control/rules");
    const reads = (await world.requests("getCallFlow")).length;
    await editor(page).getByRole("button", { name: "Try again" }).click();
    await discardDialog(page).getByText("Loading the latest version replaces them.", { exact: false }).waitFor();
    await discardDialog(page).getByRole("button", { name: "Keep editing" }).click();
    expect(await page.locator(".react-flow__node").count()).toBe(2);
    expect(await world.requests("getCallFlow")).toHaveLength(reads);
    await editor(page).getByRole("button", { name: "Try again" }).click();
    await discardDialog(page).getByRole("button", { name: "Discard changes" }).click();
    await poll(() => page.locator(".react-flow__node").count()).toBe(5);
  }, 120_000);
});
