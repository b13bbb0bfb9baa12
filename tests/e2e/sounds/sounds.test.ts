// The team sound library, step audio and voicemail greetings in Chromium
// against the stand-in: Settings › Sounds, a teammate's delete, a recording
// from the fake microphone stopped at 30 s on the page clock, the picker's
// modes, greetings made from the picker, and screenshots of each.
import { resolve } from "node:path";
import type { Locator, Page } from "playwright-core";
import { describe, expect, it, vi } from "vitest";
import { openNumberPage, openSettingsTab, settingRow, toast } from "../support/locators";
import { shot } from "../support/standIn";
import { pollWithin, useStandInWorld } from "../support/world";

const SHOTS = resolve("out/e2e-sounds");
const poll = pollWithin(15_000);
// Each case signs in and walks the settings dialog; a loaded machine needs more than the suite's default.
vi.setConfig({ testTimeout: 180_000 });
const { world, signedIn } = useStandInWorld({
  start: {
    env: { QUILLMERE_DEV_PAGES: "1" },
    browserArgs: ["--use-fake-device-for-media-stream", "--use-fake-ui-for-media-stream", "--autoplay-policy=no-user-gesture-required"],
  },
  signedIn: { width: 1440, height: 900, contextOptions: { permissions: ["microphone"] } },
});

async function openSoundsTab(page: Page) {
  await page.locator("[data-home]").waitFor();
  await openSettingsTab(page, "Sounds");
}

async function openNumberSetting(page: Page, row: string) {
  await openNumberPage(page, "Main line");
  await settingRow(page, row).getByRole("button", { name: "Configure" }).click();
}

const soundRows = (page: Page) => page.locator("[role=rowgroup] [data-sound-row]");

/** A short 8 kHz mono WAV. */
function wav(seconds = 1, rate = 8000): Buffer {
  const samples = seconds * rate;
  const b = Buffer.alloc(44 + samples * 2);
  b.write("RIFF", 0);
  b.writeUInt32LE(36 + samples * 2, 4);
  b.write("WAVEfmt ", 8);
  b.writeUInt32LE(16, 16);
  b.writeUInt16LE(1, 20);
  b.writeUInt16LE(1, 22);
  b.writeUInt32LE(rate, 24);
  b.writeUInt32LE(rate * 2, 28);
  b.writeUInt16LE(2, 32);
  b.writeUInt16LE(16, 34);
  b.write("data", 36);
  b.writeUInt32LE(samples * 2, 40);
  for (let i = 0; i < samples; i += 1) b.writeInt16LE(Math.round(Math.sin((2 * Math.PI * 440 * i) / rate) * 8000), 44 + i * 2);
  return b;
}

describe("Settings › Sounds", () => {
  it("lists the library newest first, renames in place and adds an uploaded file", async () => {
    const page = await signedIn();
    await openSoundsTab(page);
    await poll(() => soundRows(page).count()).toBe(4);
    expect(await soundRows(page).allInnerTexts()).toEqual(["Ringback chime", "After-hours message", "Hold music — Calm", "Main greeting"]);
    expect(await page.getByText("Thanks for calling Demo Team").count()).toBe(0);
    await shot(page, SHOTS, "settings-sounds-light");

    await page.getByRole("button", { name: "Rename Ringback chime" }).click();
    const input = page.getByRole("textbox", { name: "Sound name" });
    await input.fill("Soft chime");
    await input.press("Enter");
    await poll(() => toast(page).innerText()).toBe("Sound renamed");
    await poll(() => soundRows(page).first().innerText()).toBe("Soft chime");
    expect((await world.requests("updateTeamSound")).map((r) => r.body)).toEqual([{ name: "Soft chime" }]);

    await page.getByRole("button", { name: "Add sound" }).click();
    const dialog = page.getByRole("dialog", { name: "Add sound" });
    await dialog.waitFor();
    await shot(page, SHOTS, "clip-dialog-record-light");
    await dialog.getByRole("button", { name: "Upload" }).click();
    await dialog.getByTestId("clip-file-input").setInputFiles({ name: "welcome.wav", mimeType: "audio/wav", buffer: wav(1) });
    await dialog.getByText("welcome.wav").waitFor();
    await dialog.getByRole("textbox", { name: "Sound name" }).fill("Welcome");
    await shot(page, SHOTS, "clip-dialog-upload-light");
    await dialog.getByRole("button", { name: "Save sound" }).click();
    await poll(() => toast(page).innerText()).toBe("Sound added");
    await poll(() => dialog.count()).toBe(0);
    await poll(() => soundRows(page).first().innerText()).toBe("Welcome");
    const [created] = await world.requests("createTeamSound");
    expect(created!.body.audio_data).toMatch(/^data:audio\/wav;base64,UklGR/);
  });

  it("drops a sound a teammate deleted: at once on a 404, and on the next read of the whole list", async () => {
    const page = await signedIn();
    await openSoundsTab(page);
    await poll(() => soundRows(page).count()).toBe(4);
    // The next read of the whole list drops a sound deleted elsewhere.
    await world.control("POST", "/__control/sounds/delete-elsewhere", { id: "snd_after_hours" });
    await page.getByRole("navigation", { name: "Settings" }).getByRole("button", { name: "Snippets" }).click();
    await page.getByRole("navigation", { name: "Settings" }).getByRole("button", { name: "Sounds" }).click();
    await poll(() => soundRows(page).allInnerTexts()).toEqual(["Ringback chime", "Hold music — Calm", "Main greeting"]);

    // A rename of a sound deleted since the last read answers 404 and its row goes.
    await world.control("POST", "/__control/sounds/delete-elsewhere", { id: "snd_hold_calm" });
    await page.getByRole("button", { name: "Rename Hold music — Calm" }).click();
    await page.getByRole("textbox", { name: "Sound name" }).fill("Calm");
    await page.getByRole("button", { name: "Confirm rename" }).click();
    await poll(() => toast(page).innerText()).toBe("Team sound not found");
    await poll(() => soundRows(page).allInnerTexts()).toEqual(["Ringback chime", "Main greeting"]);
  });

  it("records from the microphone and stops by itself at 30 s on the page clock", async () => {
    const page = await signedIn();
    await page.clock.install();
    await openSoundsTab(page);
    await page.getByRole("button", { name: "Add sound" }).click();
    const dialog = page.getByRole("dialog", { name: "Add sound" });
    await dialog.getByRole("button", { name: "Start recording" }).waitFor();
    // From here the page's timers move only when the test moves the clock.
    await page.clock.pauseAt(Date.now() + 60_000);
    await dialog.getByRole("button", { name: "Start recording" }).click();
    await dialog.locator("[data-recorder=recording]").waitFor();
    await page.clock.runFor(2_000);
    await poll(() => dialog.locator("[data-elapsed]").innerText()).toBe("0:02");
    await shot(page, SHOTS, "clip-dialog-recording-light");
    await page.clock.runFor(29_000);
    await dialog.locator("[data-recorder=recorded]").waitFor();
    expect(await dialog.locator("[data-recorder=recorded]").innerText()).toContain("0:30");
    expect(await dialog.getByRole("button", { name: "Play recording" }).isVisible()).toBe(true);
    await dialog.getByRole("textbox", { name: "Sound name" }).fill("Front desk");
    await shot(page, SHOTS, "clip-dialog-recorded-light");
    await dialog.getByRole("button", { name: "Save sound" }).click();
    await poll(async () => (await world.requests("createTeamSound")).length).toBe(1);
    const [created] = await world.requests("createTeamSound");
    expect(created!.body.duration).toBe(30);
    expect(created!.body.audio_data).toMatch(/^data:audio\/wav;base64,/);
    const bytes = Buffer.from(created!.body.audio_data.split(",")[1], "base64");
    const rate = bytes.readUInt32LE(24);
    expect(bytes.readUInt32LE(40)).toBeLessThanOrEqual(30 * rate * 2);
  });
});

describe("sound picker and field", () => {
  it("chooses hold music, and shows the rename and delete modes", async () => {
    const page = await signedIn();
    await openNumberSetting(page, "Sounds");
    await page.getByRole("button", { name: "Add hold music" }).click();
    const panel = page.getByRole("dialog", { name: "Sounds" });
    await panel.waitFor();
    await shot(page, SHOTS, "picker-light");
    await panel.getByRole("button", { name: "Rename Main greeting" }).click();
    await shot(page, SHOTS, "picker-rename-light");
    await panel.getByRole("button", { name: "Cancel rename" }).click();
    await panel.getByRole("button", { name: "Delete After-hours message" }).click();
    await panel.getByText("Delete “After-hours message”?").waitFor();
    await shot(page, SHOTS, "picker-delete-light");
    await panel.getByRole("button", { name: "Delete", exact: true }).click();
    await poll(() => toast(page).innerText()).toBe("Sound deleted");
    await panel.getByRole("button", { name: "Hold music — Calm", exact: true }).click();
    await poll(async () => (await world.requests("updatePhoneNumber")).map((r) => r.body)).toEqual([{ hold_music_id: "snd_hold_calm" }]);
    await page.getByRole("button", { name: "Hold music options" }).waitFor();
    await shot(page, SHOTS, "number-sounds-light");
  });

  it("a sound added from the picker is chosen", async () => {
    const page = await signedIn();
    await openNumberSetting(page, "Sounds");
    await page.getByRole("button", { name: "Add music" }).click();
    await page.getByRole("dialog", { name: "Sounds" }).getByRole("button", { name: "Add sound" }).click();
    const dialog = page.getByRole("dialog", { name: "Add sound" });
    await dialog.getByRole("button", { name: "Upload" }).click();
    await dialog.getByTestId("clip-file-input").setInputFiles({ name: "ring.wav", mimeType: "audio/wav", buffer: wav(1) });
    await dialog.getByRole("textbox", { name: "Sound name" }).fill("Ring loop");
    await dialog.getByRole("button", { name: "Save sound" }).click();
    await poll(async () => (await world.requests("updatePhoneNumber")).length).toBe(1);
    const [created] = await world.requests("createTeamSound");
    const [update] = await world.requests("updatePhoneNumber");
    expect(update!.body.ringback_sound_id).toMatch(/^snd_/);
    expect(created!.status).toBe(200);
    await page.getByRole("button", { name: "Music options" }).waitFor();
  });
});

describe("voicemail greetings", () => {
  it("a greeting created from the picker becomes the choice; a taken name keeps the dialog", async () => {
    const page = await signedIn();
    await openNumberSetting(page, "Voicemail");
    const block = page.locator("[data-voicemail-block='When no one answers']");
    await block.getByRole("combobox", { name: "Voicemail greeting" }).click();
    const panel = page.getByRole("dialog", { name: "Voicemail greetings" });
    await panel.getByText("45 sec · Main greeting").waitFor();
    await panel.getByText("Default length · No greeting").waitFor();
    await shot(page, SHOTS, "voicemail-picker-light");
    await panel.getByRole("button", { name: "New voicemail" }).click();
    const dialog = page.getByRole("dialog", { name: "New voicemail" });
    await dialog.getByRole("textbox", { name: "Voicemail name" }).fill("Main voicemail");
    await dialog.getByRole("button", { name: "Create voicemail" }).click();
    await poll(() => toast(page).innerText()).toBe("A voicemail greeting has that name");
    expect(await dialog.isVisible()).toBe(true);
    await dialog.getByRole("textbox", { name: "Voicemail name" }).fill("Holiday greeting");
    await shot(page, SHOTS, "voicemail-dialog-light");
    await dialog.getByRole("button", { name: "Create voicemail" }).click();
    await poll(() => toast(page).innerText()).toBe("Voicemail updated");
    await poll(() => block.getByRole("combobox", { name: "Voicemail greeting" }).innerText()).toBe("Holiday greeting");
    const created = (await world.requests("createVoicemailConfig")).filter((r) => r.status === 200);
    expect(created.map((r) => r.body)).toEqual([{ name: "Holiday greeting", greeting_sound_id: null, max_recording_seconds: null }]);
    const updates = (await world.requests("updatePhoneNumber")).map((r) => r.body.no_answer_action);
    expect(updates).toEqual([{ type: "voicemail", voicemail_id: expect.stringMatching(/^vmc_/) }]);
  });

  it("a stored 45-second maximum is an extra choice in the dialog", async () => {
    const page = await signedIn();
    await openNumberSetting(page, "Voicemail");
    await page.locator("[data-voicemail-block='When no one answers']").getByRole("combobox", { name: "Voicemail greeting" }).click();
    await page.getByRole("dialog", { name: "Voicemail greetings" }).getByRole("button", { name: "Edit Main voicemail" }).click();
    const dialog = page.getByRole("dialog", { name: "Edit voicemail" });
    await poll(() => dialog.getByRole("button", { name: "Max recording" }).innerText()).toBe("45 sec");
    await dialog.getByRole("button", { name: "Max recording" }).click();
    await page.getByRole("menuitem", { name: "45 sec" }).waitFor();
    await shot(page, SHOTS, "voicemail-dialog-edit-light");
  });
});

/** Picks a step's source from its menu. A loaded machine may drop a click on
 * the menu while it opens: choose again until what the choice shows is there. */
async function chooseSource(page: Page, editor: Locator, item: string, shown: Locator) {
  await poll(async () => {
    if ((await shown.count()) > 0) return true;
    if ((await page.getByRole("menuitem", { name: item }).count()) === 0) await editor.getByRole("button", { name: "Source" }).click();
    await page.getByRole("menuitem", { name: item }).click({ timeout: 5_000 }).catch(() => undefined);
    return (await shown.count()) > 0;
  }).toBe(true);
}

describe("step audio", () => {
  it("'Couldn't update the clip.' leaves the Sound Store switch off", async () => {
    const page = await signedIn({ path: "/dev/kit" });
    const editor = page.locator("[data-step-audio-demo]");
    await editor.getByRole("button", { name: "Voice" }).waitFor();
    await poll(() => editor.getByRole("button", { name: "Voice" }).innerText()).toBe("Ava");
    await editor.scrollIntoViewIfNeeded();
    await shot(page, SHOTS, "play-source-tts-light");
    await chooseSource(page, editor, "Upload a file", editor.getByTestId("step-file-input"));
    await editor.getByTestId("step-file-input").setInputFiles({ name: "intro.wav", mimeType: "audio/wav", buffer: wav(1) });
    await editor.locator("[data-upload-card]").waitFor();
    const [created] = await world.requests("createTeamSound");
    expect(created!.body).toMatchObject({ name: "intro.wav", saved: false });
    await world.control("POST", "/__control/fail", { operation: "updateTeamSound", status: 503 });
    const toggle = editor.getByRole("switch", { name: "Save to Sound Store" });
    await toggle.click();
    await poll(() => toast(page).innerText()).toBe("Couldn't update the clip.");
    await poll(() => toggle.getAttribute("aria-checked")).toBe("false");
    await shot(page, SHOTS, "play-source-upload-light");
  });
});

describe("screens in dark mode", () => {
  it("Settings › Sounds, the picker, clip dialog, voicemail dialog and step audio", async () => {
    const page = await signedIn({ dark: true });
    await openSoundsTab(page);
    await poll(() => soundRows(page).count()).toBe(4);
    await shot(page, SHOTS, "settings-sounds-dark");
    await page.getByRole("button", { name: "Delete Main greeting" }).click();
    await shot(page, SHOTS, "settings-sounds-delete-dark");
    await page.getByRole("button", { name: "Cancel", exact: true }).click();
    await page.getByRole("button", { name: "Add sound" }).click();
    await page.getByRole("dialog", { name: "Add sound" }).waitFor();
    await shot(page, SHOTS, "clip-dialog-record-dark");
    await page.keyboard.press("Escape");
    await page.getByRole("navigation", { name: "Settings" }).getByRole("button", { name: "Numbers" }).click();
    await page.getByRole("row", { name: "Main line" }).click();
    await page.locator("[data-layout]").filter({ has: page.getByText("Sounds", { exact: true }) }).first().getByRole("button", { name: "Configure" }).click();
    await page.getByRole("button", { name: "Add hold music" }).click();
    await page.getByRole("dialog", { name: "Sounds" }).waitFor();
    await shot(page, SHOTS, "picker-dark");
    await page.getByRole("dialog", { name: "Sounds" }).getByRole("button", { name: "Rename Main greeting" }).click();
    await shot(page, SHOTS, "picker-rename-dark");
    await page.keyboard.press("Escape");
    await page.keyboard.press("Escape");
    await page.getByRole("button", { name: "Back" }).first().click();
    await page.locator("[data-layout]").filter({ has: page.getByText("Voicemail", { exact: true }) }).first().getByRole("button", { name: "Configure" }).click();
    await page.locator("[data-voicemail-block='When no one answers']").getByRole("combobox", { name: "Voicemail greeting" }).click();
    await page.getByRole("dialog", { name: "Voicemail greetings" }).getByRole("button", { name: "New voicemail" }).click();
    await page.getByRole("dialog", { name: "New voicemail" }).waitFor();
    await shot(page, SHOTS, "voicemail-dialog-dark");

  });

  it("step audio", async () => {
    const page = await signedIn({ dark: true, path: "/dev/kit?mode=dark" });
    const editor = page.locator("[data-step-audio-demo]");
    await poll(() => editor.getByRole("button", { name: "Voice" }).innerText()).toBe("Ava");
    await editor.scrollIntoViewIfNeeded();
    await shot(page, SHOTS, "play-source-tts-dark");
    // The picker named "Sound …" (its label, then the sound it shows) is not the button "Sound".
    await chooseSource(page, editor, "Choose from Sound Store", editor.getByRole("button", { name: "Sound", exact: true }));
    await editor.getByRole("button", { name: "Sound", exact: true }).click();
    await page.getByRole("dialog", { name: "Sounds" }).waitFor();
    await shot(page, SHOTS, "play-source-store-dark");
  });
});
