// The AI receptionist settings in Chromium against the stand-in: creating one,
// the triggers' number writes, failures that keep the form, a custom voice
// deleted by a teammate, a custom voice uploaded, the call-flow step's
// dialog, and screenshots light and dark.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { openNumberPage, settingRow, toastText } from "../support/locators";
import { shot } from "../support/standIn";
import { oneMoreWrite, pollWithin, useStandInWorld } from "../support/world";
import { openReceptionist } from "./editor";

const SHOTS = resolve("out/e2e-receptionist");
const poll = pollWithin(20_000);
const { world, signedIn, closeContexts } = useStandInWorld({
  // A fake microphone for recording a custom voice's sample.
  start: { browserArgs: ["--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream"] },
  signedIn: { width: 1440, height: 900, contextOptions: { permissions: ["microphone"] } },
});

const prompt = (page: Page) => page.getByRole("textbox", { name: "Prompt" });
const voiceButton = (page: Page) => page.getByRole("button", { name: "Voice", exact: true });
const saveButton = (page: Page) => page.getByRole("button", { name: "Save", exact: true });
const whenOff = (page: Page, card: string) => page.getByRole("button", { name: `${card}: when off` });

/** The main line's editor → Voice → Custom voices → Add custom voice. */
async function openCreateVoice(page: Page) {
  await openReceptionist(page, /Main line/);
  await voiceButton(page).click();
  await page.getByRole("menuitem", { name: /Custom voices/ }).hover();
  await page.getByRole("menuitem", { name: "Add custom voice" }).click();
  return page.getByRole("dialog", { name: "Create voice" });
}

describe("receptionist settings", () => {
  it("a number without one starts empty on the first voice; saving creates it and goes back", async () => {
    const page = await signedIn();
    // The bare number has no name: its row reads "Number".
    await openReceptionist(page, /^Number$/);
    await poll(() => voiceButton(page).innerText()).toBe("Ava");
    expect((await prompt(page).innerText()).trim()).toBe("");
    await saveButton(page).click();
    await toastText(page, "Prompt can't be empty").waitFor();
    expect(await world.requests("upsertAiReceptionist")).toEqual([]);
    await prompt(page).click();
    await page.keyboard.type("Answer for the front desk.");
    await page.getByRole("textbox", { name: "First message — Default" }).fill("Hello there ");
    await shot(page, SHOTS, "page-new-light");
    await saveButton(page).click();
    await toastText(page, "AI receptionist saved").waitFor();
    await page.locator("[data-number-page]").waitFor();
    const [sent] = await world.requests("upsertAiReceptionist");
    expect(sent!.body).toEqual({ prompt: "<p>Answer for the front desk.</p>", first_message: "Hello there ", first_message_no_answer: null, first_message_out_of_hours: null, voice_id: "voice_ava", speaking_speed: "normal" });
    expect(sent!.status).toBe(200);
  });

  it("'Hang up' ends the call and 'Default greeting' is voicemail without a greeting; the after-hours action reaches the business hours", async () => {
    world.fixtures.account.phoneNumber.no_answer_action = { type: "ai_receptionist" };
    const page = await signedIn();
    await openReceptionist(page, /Main line/);
    const noAnswer = page.getByRole("switch", { name: "When no one answers" });
    await poll(() => noAnswer.getAttribute("aria-checked")).toBe("true");
    await noAnswer.click();
    await whenOff(page, "When no one answers").click();
    await page.getByRole("menuitem", { name: "Hang up" }).click();
    await poll(() => whenOff(page, "When no one answers").innerText()).toBe("Hang up");
    await page.getByRole("switch", { name: "Out of business hours" }).click();
    await saveButton(page).click();
    await toastText(page, "AI receptionist saved").waitFor();
    expect((await world.requests("updatePhoneNumber")).map((r) => r.body)).toEqual([{ no_answer_action: { type: "end_call" }, out_of_hours_action: { type: "ai_receptionist" } }]);
    expect(world.fixtures.businessHours.find((h: any) => h.phone_number_id === "pn_demo").out_of_hours_action).toEqual({ type: "ai_receptionist" });

    await page.locator("[data-layout]").filter({ has: page.getByText("AI receptionist", { exact: true }) }).first().getByRole("button", { name: "Configure" }).click();
    await poll(() => whenOff(page, "When no one answers").innerText()).toBe("Hang up");
    await whenOff(page, "When no one answers").click();
    await page.getByRole("menuitem", { name: "Default greeting" }).click();
    // The first save's toast may still be up: wait on the write itself.
    await oneMoreWrite(world, "updatePhoneNumber", () => saveButton(page).click());
    await toastText(page, "AI receptionist saved").waitFor();
    await poll(async () => (await world.requests("updatePhoneNumber")).map((r) => r.body).at(-1)).toEqual({ no_answer_action: { type: "voicemail", voicemail_id: null } });
  });

  it("a refused save keeps the form; a failing number write after the save leaves the receptionist saved", async () => {
    world.fixtures.account.phoneNumber.no_answer_action = { type: "ai_receptionist" };
    const page = await signedIn();
    await openReceptionist(page, /Main line/);
    await page.getByRole("textbox", { name: "First message — Default" }).fill("Changed opening");
    await world.control("POST", "/__control/fail", { operation: "upsertAiReceptionist", status: 400, times: 1 });
    await saveButton(page).click();
    await toastText(page, "Invalid request body (empty prompt or unknown voice_id)").waitFor();
    expect(await page.getByRole("textbox", { name: "First message — Default" }).inputValue()).toBe("Changed opening");

    await page.getByRole("switch", { name: "When no one answers" }).click();
    await world.control("POST", "/__control/fail", { operation: "updatePhoneNumber", status: 404, times: 1 });
    await saveButton(page).click();
    await toastText(page, "Phone number not found").waitFor();
    const stored = (await world.control("GET", "/__control/receptionist")).receptionists.find((r: any) => r.phone_number_id === "pn_demo");
    expect(stored.first_message).toBe("Changed opening");
    expect(world.fixtures.account.phoneNumber.no_answer_action).toEqual({ type: "ai_receptionist" });
    // Still on the page with the trigger unsaved: saving again writes it.
    expect(await page.getByRole("switch", { name: "When no one answers" }).getAttribute("aria-checked")).toBe("false");
    await saveButton(page).click();
    await poll(() => world.fixtures.account.phoneNumber.no_answer_action).toEqual({ type: "voicemail", voicemail_id: null });
  });

  it("a custom voice deleted by a teammate reads 'Select voice' and is not sent", async () => {
    const page = await signedIn();
    await openReceptionist(page, /Main line/);
    await poll(() => voiceButton(page).innerText()).toBe("Front desk — warm");
    await world.control("POST", "/__control/receptionist/delete-voice", { id: "cv_front" });
    await poll(() => voiceButton(page).innerText()).toBe("Select voice");
    await saveButton(page).click();
    await toastText(page, "Pick a voice").waitFor();
    expect(await world.requests("upsertAiReceptionist")).toEqual([]);
  });

  it("a custom voice uploaded becomes the chosen voice", async () => {
    const page = await signedIn();
    const dialog = await openCreateVoice(page);
    await dialog.getByRole("button", { name: "Upload" }).click();
    await dialog.getByTestId("clip-file-input").setInputFiles({ name: "lobby.mp3", mimeType: "audio/mpeg", buffer: Buffer.from("ID3fakeaudio") });
    await dialog.getByRole("textbox", { name: "Voice name" }).fill("Lobby");
    await shot(page, SHOTS, "create-voice-light");
    await dialog.getByRole("button", { name: "Save voice" }).click();
    await toastText(page, "Custom voice saved").waitFor();
    await poll(() => voiceButton(page).innerText()).toBe("Lobby");
    const [made] = await world.requests("createCustomVoice");
    expect(made!.body).toEqual({ name: "Lobby", sample_audio: Buffer.from("ID3fakeaudio").toString("base64"), sample_filename: "lobby.mp3" });
  });

  it("a custom voice recorded from the microphone is sent as the recording's WAV bytes", async () => {
    const page = await signedIn();
    const dialog = await openCreateVoice(page);
    await dialog.getByRole("button", { name: "Start recording" }).click();
    await dialog.locator("[data-recorder=recording]").waitFor();
    await poll(() => dialog.locator("[data-elapsed]").innerText()).toBe("0:01");
    await dialog.getByRole("button", { name: "Stop recording" }).click();
    await dialog.locator("[data-recorder=recorded]").waitFor();
    await dialog.getByRole("textbox", { name: "Voice name" }).fill("Recorded desk");
    await dialog.getByRole("button", { name: "Save voice" }).click();
    await toastText(page, "Custom voice saved").waitFor();
    const [made] = await world.requests("createCustomVoice");
    expect(made!.body.name).toBe("Recorded desk");
    expect(made!.body.sample_filename).toMatch(/\.wav$/);
    expect(Buffer.from(made!.body.sample_audio, "base64").toString("ascii", 0, 4)).toBe("RIFF");
    await poll(() => voiceButton(page).innerText()).toBe("Recorded desk");
  });

  it("leaving with unsaved changes asks first: Back, another tab, closing settings; leaving unchanged or after saving does not", async () => {
    const page = await signedIn();
    const discard = page.getByRole("dialog", { name: "Discard changes?" });
    const opening = page.getByRole("textbox", { name: "First message — Default" });
    await openReceptionist(page, /Main line/);
    await poll(() => voiceButton(page).innerText()).toBe("Front desk — warm");
    // Nothing changed: Back leaves at once.
    await page.getByRole("button", { name: "Back" }).last().click();
    await page.locator("[data-number-page]").waitFor();
    expect(await discard.count()).toBe(0);

    await settingRow(page, "AI receptionist").getByRole("button", { name: "Configure" }).click();
    await opening.fill("An opening not saved yet");
    await page.getByRole("button", { name: "Back" }).last().click();
    await discard.getByText("If you leave now, they'll be lost.", { exact: false }).waitFor();
    await shot(page, SHOTS, "discard-light");
    await discard.getByRole("button", { name: "Keep editing" }).click();
    await poll(() => discard.count()).toBe(0);
    expect(await opening.inputValue()).toBe("An opening not saved yet");
    await page.getByRole("navigation", { name: "Settings" }).getByRole("button", { name: "Team", exact: true }).click();
    await discard.waitFor();
    await discard.getByRole("button", { name: "Keep editing" }).click();
    await page.keyboard.press("Escape");
    await discard.waitFor();
    await discard.getByRole("button", { name: "Keep editing" }).click();
    expect(await opening.inputValue()).toBe("An opening not saved yet");
    expect(await page.evaluate(() => {
      const event = new Event("beforeunload", { cancelable: true });
      window.dispatchEvent(event);
      return event.defaultPrevented;
    })).toBe(true);
    await page.getByRole("navigation", { name: "Settings" }).getByRole("button", { name: "Team", exact: true }).click();
    await discard.getByRole("button", { name: "Discard changes" }).click();
    await page.locator('[data-route="team"]').waitFor();
    expect(await world.requests("upsertAiReceptionist")).toEqual([]);
  }, 120_000);

  it("the out-of-hours card of a number without business hours says so; a failed read offers another", async () => {
    const page = await signedIn();
    await world.control("POST", "/__control/fail", { operation: "getPhoneNumberBusinessHours", status: 500, times: 50 });
    await openReceptionist(page, /^Number$/);
    const card = page.locator('[data-trigger-card="Out of business hours"]');
    await card.getByText("Couldn't load business hours").waitFor({ timeout: 30_000 });
    await shot(page, SHOTS, "hours-failed-light");
    await world.control("DELETE", "/__control/rules");
    await card.getByRole("button", { name: "Try again" }).click();
    await card.getByText("No business hours set, so this never runs").waitFor();
    expect(await card.locator('[data-hours-picture="not_set"]').innerText()).toContain("Team");
    expect(await card.getByText("Loading business hours…").count()).toBe(0);
  }, 120_000);

  it("screenshots: the page and its menus light and dark, the flow-step dialog", { timeout: 240_000 }, async () => {
    for (const dark of [false, true]) {
      const mode = dark ? "dark" : "light";
      const page = await signedIn({ dark });
      await openReceptionist(page, /Main line/);
      await poll(() => voiceButton(page).innerText()).toBe("Front desk — warm");
      await shot(page, SHOTS, `page-main-${mode}`);
      await voiceButton(page).click();
      await page.getByRole("menuitem", { name: /Custom voices/ }).hover();
      await page.getByRole("menuitem", { name: "Add custom voice" }).waitFor();
      await shot(page, SHOTS, `voice-menu-${mode}`);
      await page.keyboard.press("Escape");
      await page.keyboard.press("Escape");
      await whenOff(page, "Out of business hours").click();
      await page.getByRole("menuitem", { name: "Hang up" }).waitFor();
      await shot(page, SHOTS, `when-off-menu-${mode}`);
      await page.keyboard.press("Escape");
      await closeContexts();
    }
    const page = await signedIn();
    await openNumberPage(page, /Support desk/);
    await settingRow(page, "AI receptionist").getByRole("button", { name: "Configure" }).click();
    await page.getByText("This number uses a call flow, so the flow decides when the receptionist answers.", { exact: false }).waitFor({ timeout: 20_000 });
    await shot(page, SHOTS, "page-flow-light");
    await page.getByRole("button", { name: "Back" }).last().click();
    await page.locator("[data-layout]").filter({ has: page.getByText("Call flow", { exact: true }) }).filter({ has: page.getByRole("button", { name: "Configure" }) }).getByRole("button", { name: "Configure" }).click();
    await page.locator(".react-flow__node").first().waitFor();
    await page.locator('[data-palette-item="ai_receptionist"]').click();
    await page.locator('.react-flow__node:has([data-step="ai_receptionist"])').click();
    await page.getByRole("button", { name: "Set up receptionist" }).click();
    const dialog = page.getByRole("dialog", { name: "AI receptionist" });
    await dialog.locator("[data-receptionist-editor]").waitFor({ timeout: 20_000 });
    await poll(() => dialog.getByRole("button", { name: "Voice", exact: true }).innerText()).toBe("Theo");
    await shot(page, SHOTS, "dialog-light");
    await dialog.getByRole("button", { name: "Cancel" }).click();
    await poll(() => dialog.count()).toBe(0);
  });
});
