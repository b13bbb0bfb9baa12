// Sender IDs and the texting gates in Chromium against the stand-in: the
// tab (register, file again, delete after confirming, refused while in use),
// the number page's texting rows on both rails with a refused menu choice,
// and the composer of a gated number.
import { resolve } from "node:path";
import { describe, expect, it } from "vitest";
import { openSettingsTab, settingRow, toast } from "../support/locators";
import { shot } from "../support/standIn";
import { pollWithin, useStandInWorld } from "../support/world";

const SHOTS = resolve("out/e2e-texting");
const poll = pollWithin(15_000);
const { world, signedIn, closeContexts } = useStandInWorld({
  signedIn: { width: 1440, height: 900 },
  prepare: (page) => page.locator("[data-home]").waitFor({ timeout: 30_000 }),
});


describe("sender IDs", () => {
  it("registers one, files a refused one again, and deletes only after confirming", async () => {
    for (const dark of [false, true]) {
      const page = await signedIn({ dark });
      await openSettingsTab(page, "Sender IDs");
      await page.getByRole("row", { name: "QUILLGO" }).getByText("Too close to a brand name.").waitFor();
      await shot(page, SHOTS, `tab-${dark ? "dark" : "light"}`);
      if (dark) {
        await closeContexts();
      }
    }
    const page = await signedIn();
    await openSettingsTab(page, "Sender IDs");
    await page.getByRole("button", { name: "Register a sender ID" }).click();
    const dialog = page.getByRole("dialog", { name: "Register a sender ID" });
    const name = dialog.getByRole("textbox", { name: "Sender ID" });
    await name.pressSequentially("harbour's shop");
    expect(await name.inputValue()).toBe("HARBOUR'S S");
    await dialog.getByText("Letters and digits only, no spaces").waitFor();
    await name.fill("");
    await name.pressSequentially("hb");
    await dialog.getByText("A sender ID is 3 to 11 characters").waitFor();
    await name.pressSequentially("shop");
    await dialog.getByRole("textbox", { name: "What you'll use it for" }).fill("Delivery updates");
    await dialog.getByRole("textbox", { name: "A sample text — a real one" }).fill("Your parcel arrives today.");
    await shot(page, SHOTS, "register");
    await dialog.getByRole("button", { name: "Register" }).click();
    await dialog.waitFor({ state: "detached" });
    await page.getByRole("row", { name: "HBSHOP" }).getByText("Under review").waitFor();
    expect((await world.requests("createSenderId")).map((r) => r.body)).toEqual([{ name: "HBSHOP", iso_country: "AU", use_case: "Delivery updates", sample_message: "Your parcel arrives today." }]);

    await page.getByRole("row", { name: "QUILLGO" }).click();
    const refile = page.getByRole("dialog", { name: "File this sender ID again" });
    await refile.getByText("The carriers refused QUILLGO: Too close to a brand name.").waitFor();
    await shot(page, SHOTS, "refile");
    await refile.getByRole("textbox", { name: "Sender ID" }).fill("QUILLSG");
    await refile.getByRole("button", { name: "Send it again" }).click();
    await page.getByRole("row", { name: "QUILLSG" }).getByText("Under review").waitFor();

    // Deleting asks first; cancelling keeps it.
    await page.getByRole("row", { name: "QUILLFR" }).getByRole("button", { name: "Sender ID actions" }).click();
    await page.getByRole("menuitem", { name: "Delete" }).click();
    const confirm = page.getByRole("dialog", { name: "Delete QUILLFR?" });
    await shot(page, SHOTS, "delete-confirm");
    await confirm.getByRole("button", { name: "Cancel" }).click();
    expect(await world.requests("deleteSenderId")).toEqual([]);
    await page.getByRole("row", { name: "QUILLFR" }).getByRole("button", { name: "Sender ID actions" }).click();
    await page.getByRole("menuitem", { name: "Delete" }).click();
    await confirm.getByRole("button", { name: "Delete" }).click();
    await page.getByRole("row", { name: "QUILLFR" }).waitFor({ state: "detached" });

    // One a number still sends under is refused, with the service's reason.
    await page.getByRole("row", { name: "QUILLCO" }).getByRole("button", { name: "Sender ID actions" }).click();
    await page.getByRole("menuitem", { name: "Delete" }).click();
    await page.getByRole("dialog", { name: "Delete QUILLCO?" }).getByRole("button", { name: "Delete" }).click();
    await toast(page).filter({ hasText: "QUILLCO is still in use on Melbourne" }).waitFor();
    // The refusal answers the question: the user is back on the list, in the
    // settings dialog, the focus on the row's actions.
    await page.getByRole("dialog", { name: "Delete QUILLCO?" }).waitFor({ state: "detached" });
    await page.getByRole("dialog", { name: "Settings" }).getByRole("row", { name: "QUILLCO" }).waitFor();
    expect(await page.getByRole("heading", { name: "Sender IDs" }).isVisible()).toBe(true);
    await poll(() => page.evaluate(() => document.activeElement?.getAttribute("aria-label"))).toBe("Sender ID actions");
    // By keyboard the same.
    await page.keyboard.press("Enter");
    await page.getByRole("menuitem", { name: "Delete" }).waitFor();
    await page.getByRole("menuitem", { name: "Delete" }).focus();
    await page.keyboard.press("Enter");
    const again = page.getByRole("dialog", { name: "Delete QUILLCO?" });
    await again.getByRole("button", { name: "Delete" }).focus();
    await page.keyboard.press("Enter");
    await again.waitFor({ state: "detached" });
    await page.getByRole("dialog", { name: "Settings" }).getByRole("row", { name: "QUILLCO" }).waitFor();
    expect(await world.requests("deleteSenderId")).toHaveLength(3);
    await shot(page, SHOTS, "delete-refused");
  }, 150_000);
});

describe("texting rows and the composer", () => {
  it("number rows per rail; a refused menu choice puts the previous value back", async () => {
    for (const dark of [false, true]) {
      const page = await signedIn({ dark });
      await openSettingsTab(page, "Numbers");
      await page.getByRole("row", { name: "US sales" }).click();
      const us = settingRow(page, "Texting in the US");
      await us.getByText("This number can carry texts. The carriers need to know who is sending them before it can.").waitFor();
      await shot(page, SHOTS, `number-us-${dark ? "dark" : "light"}`);
      await page.getByRole("button", { name: "Back" }).click();
      await page.getByRole("row", { name: "Sydney" }).click();
      const au = settingRow(page, "Texting");
      await au.getByText("QUILLCO is approved. Put it on this number and texts start going out under it.").waitFor();
      await shot(page, SHOTS, `number-au-${dark ? "dark" : "light"}`);
      if (!dark) {
        await world.control("POST", "/__control/fail", { operation: "setPhoneNumberSenderId", status: 500, times: 1 });
        await au.getByRole("button", { name: "Texting" }).click();
        await page.getByRole("menuitem", { name: "QUILLCO" }).click();
        await toast(page).filter({ hasText: "Could not change the sender ID" }).waitFor();
        await poll(() => au.getByRole("button", { name: "Texting" }).innerText()).toBe("Not set");
        await au.getByRole("button", { name: "Texting" }).click();
        await shot(page, SHOTS, "texting-menu");
        await page.getByRole("menuitem", { name: "QUILLCO" }).click();
        await toast(page).filter({ hasText: "Sender ID updated" }).waitFor();
        await au.getByText("Texts go out as QUILLCO. Replies cannot come back to this number.").waitFor();
        expect(await au.getByRole("button", { name: "Texting" }).innerText()).toBe("QUILLCO");
      }
      await closeContexts();
      await world.control("POST", "/__control/reset");
    }
  }, 150_000);

  it("a gated number's composer says why and does not send; an admin is offered the fix", async () => {
    const page = await signedIn();
    await page.getByRole("button", { name: /^Sydney/ }).first().click();
    await page.locator("[data-conversation-row=conv_compliance_au]").click();
    const notice = page.locator("[data-texting-notice=sender-id]");
    await notice.getByText("This number cannot text yet").waitFor({ timeout: 20_000 });
    await notice.getByText("QUILLCO is approved. Put it on this number and you can send.").waitFor();
    await shot(page, SHOTS, "composer-sender-id");
    await notice.getByRole("button", { name: "Use QUILLCO" }).click();
    await page.getByRole("heading", { name: "Sender IDs" }).waitFor();
    await page.keyboard.press("Escape");
    await page.getByRole("button", { name: /^US sales/ }).first().click();
    await page.locator("[data-conversation-row=conv_compliance_us]").click();
    const us = page.locator("[data-texting-notice=registration]");
    await us.getByText("The carrier will carry it. The US wants to know who is sending first.").waitFor({ timeout: 20_000 });
    await us.getByRole("button", { name: "Set up" }).waitFor();
    await shot(page, SHOTS, "composer-registration");
    // The carriers approve: the service switches the line on, and the composer sends.
    await world.control("POST", "/__control/texting/status", { status: "approved" });
    await us.waitFor({ state: "detached", timeout: 20_000 });
    expect(await page.locator("[data-texting-notice]").count()).toBe(0);
  }, 90_000);
});
