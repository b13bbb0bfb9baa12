// API keys, webhooks and the consent page in Chromium against the stand-in.
// The pages are built with a telemetry token here, so the test site records
// what they ship: a key's token and a signing secret never reach it, the
// console, IndexedDB or storage.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { openSettingsTab, toast } from "../support/locators";
import { shot } from "../support/standIn";
import { useStandInWorld } from "../support/world";

const SHOTS = resolve("out/e2e-developer");
const poll = <T>(read: () => T | Promise<T>, timeout = 15_000) => expect.poll(read, { timeout });
let consoleText: string[] = [];
const stand = useStandInWorld({ start: { env: { VITE_TELEMETRY_TOKEN: "test-ingest-token" } } });
const { world } = stand;

async function signedIn(dark = false, path = "/"): Promise<Page> {
  const session = await stand.open({ width: 1440, height: 900, dark, path });
  consoleText = [];
  session.page.on("console", (m) => consoleText.push(m.text()));
  return session.page;
}

async function openTab(page: Page, tab: string) {
  await page.locator("[data-home]").waitFor();
  await openSettingsTab(page, tab);
}

/** Every value the page keeps: local and session storage and each IndexedDB store. */
async function pageStorage(page: Page): Promise<string> {
  return page.evaluate(async () => {
    const out: unknown[] = [{ ...localStorage }, { ...sessionStorage }];
    for (const info of await indexedDB.databases()) {
      const db = await new Promise<IDBDatabase>((done, fail) => {
        const r = indexedDB.open(info.name!);
        r.onsuccess = () => done(r.result);
        r.onerror = () => fail(r.error);
      });
      for (const store of Array.from(db.objectStoreNames)) {
        const all = await new Promise<unknown[]>((done) => {
          const r = db.transaction(store).objectStore(store).getAll();
          r.onsuccess = () => done(r.result);
          r.onerror = () => done([]);
        });
        out.push(all);
      }
      db.close();
    }
    return JSON.stringify(out);
  });
}

/** What the page let out: the console and the telemetry posts. */
const shipped = () => JSON.stringify({ console: consoleText, telemetry: world.site.telemetry.map((p) => p.body) });

describe("API keys", () => {
  it("a created key's token shows once; at the limit Create key hides; reopened, only the masked key shows", async () => {
    const page = await signedIn();
    await openTab(page, "API");
    await page.getByRole("row", { name: "Zapier" }).waitFor();
    await shot(page, SHOTS, "keys-light");
    await page.getByRole("button", { name: "Create key" }).click();
    const create = page.getByRole("dialog", { name: "Create an API key" });
    await shot(page, SHOTS, "create-key");
    await create.getByLabel("Name").fill("Build server");
    await create.getByRole("button", { name: "Create key" }).click();
    const copy = page.getByRole("dialog", { name: "Copy your key" });
    const token = (await copy.locator("[data-key-token]").textContent())!;
    expect(token).toMatch(/^qm_live_/);
    await shot(page, SHOTS, "copy-key");
    await copy.getByRole("button", { name: "Done" }).click();
    await copy.waitFor({ state: "detached" });
    const row = page.getByRole("row", { name: "Build server" });
    await row.waitFor();
    // Two live keys: the limit.
    expect(await page.getByRole("button", { name: "Create key" }).count()).toBe(0);
    await page.keyboard.press("Escape");
    await openTab(page, "API");
    await poll(() => row.textContent()).toContain(`qm_live_••••••••${token.slice(-4)}`);
    expect(await page.getByText(token).count()).toBe(0);
    // Revoking one shows the button again.
    page.on("dialog", (d) => void d.accept());
    await page.getByRole("row", { name: "Zapier" }).getByRole("button", { name: "Key actions" }).click();
    await page.getByRole("menuitem", { name: "Revoke key" }).click();
    await poll(() => toast(page).textContent()).toBe("Key revoked");
    await page.getByRole("button", { name: "Create key" }).waitFor();
    expect(await pageStorage(page)).not.toContain(token);
    expect(shipped()).not.toContain(token);
  });

  it("without the service's scope list the form offers every known scope", async () => {
    await world.control("POST", "/__control/developer/keys", { scopes: false });
    const page = await signedIn(true);
    await openTab(page, "API");
    await page.getByRole("button", { name: "Create key" }).click();
    const create = page.getByRole("dialog", { name: "Create an API key" });
    await poll(() => create.getByRole("checkbox").count()).toBe(19);
    expect(await create.getByRole("checkbox", { checked: true }).count()).toBe(2);
    await shot(page, SHOTS, "create-key-dark");
  });
});

describe("webhooks", () => {
  async function openWebhook(page: Page, name: string) {
    await openTab(page, "Webhooks");
    await page.getByRole("row", { name }).click();
  }

  it("the list and each state's page", async () => {
    for (const dark of [false, true]) {
      const page = await signedIn(dark);
      await openTab(page, "Webhooks");
      await page.getByRole("row", { name: "CRM" }).waitFor();
      const mode = dark ? "dark" : "light";
      await shot(page, SHOTS, `webhooks-${mode}`);
      for (const [name, file] of [["Fresh hook", "new"], ["CRM", "delivering"], ["automate.example.net/catch/123", "failing"], ["Legacy", "stopped"], ["Paused", "off"]] as const) {
        await page.getByRole("row", { name }).click();
        await page.locator("[data-webhook-page]").waitFor();
        await shot(page, SHOTS, `webhook-${file}-${mode}`);
        await page.getByRole("button", { name: "Back", exact: true }).click();
        await page.getByRole("row", { name: "CRM" }).waitFor();
      }
      await stand.closeContexts();
    }
  });

  it("'Older deliveries' pages on; a pushed log move and the 60 s refresh read the log again", async () => {
    const page = await signedIn();
    await page.locator("[data-home]").waitFor();
    await page.clock.install();
    await openWebhook(page, "CRM");
    const rows = page.getByRole("list", { name: "Deliveries" }).getByRole("listitem");
    await poll(() => rows.count()).toBe(50);
    await page.getByRole("button", { name: "Older deliveries" }).click();
    await poll(() => rows.count()).toBe(100);
    await page.getByRole("button", { name: "Older deliveries" }).click();
    await poll(() => rows.count()).toBe(120);
    expect(await page.getByRole("button", { name: "Older deliveries" }).count()).toBe(0);
    const reads = async () => (await world.requests("listTeamWebhookDeliveries")).length;
    const before = await reads();
    await world.control("POST", "/__control/developer/delivery", { webhook_id: "wh_delivering", event: "call.missed" });
    await poll(reads).toBeGreaterThan(before);
    await poll(() => rows.count()).toBe(121);
    const afterPush = await reads();
    await page.clock.runFor(61_000);
    await poll(reads).toBeGreaterThan(afterPush);
    await rows.first().getByRole("button").click();
    const detail = page.getByRole("dialog", { name: "call.missed" });
    await detail.getByText('"type": "call.missed"').waitFor();
    await shot(page, SHOTS, "delivery");
  });

  it("adding a webhook sends null for all numbers, tests it and opens its page; some numbers with none ticked cannot be saved", async () => {
    const page = await signedIn();
    await openTab(page, "Webhooks");
    await page.getByRole("button", { name: "Add webhook" }).click();
    const add = page.getByRole("dialog", { name: "Add a webhook" });
    await add.getByLabel("URL").fill(" https://hooks.example.com/new-one ");
    await add.getByRole("radio", { name: /Only some numbers/ }).check();
    expect(await add.getByRole("button", { name: "Add webhook" }).isDisabled()).toBe(true);
    await shot(page, SHOTS, "add-webhook");
    await add.getByRole("radio", { name: /All numbers/ }).check();
    await add.getByRole("button", { name: "Add webhook" }).click();
    await poll(() => toast(page).textContent()).toBe("Webhook added — a test is on its way");
    await page.locator("[data-webhook-page]").waitFor();
    expect((await world.requests("createTeamWebhook"))[0]!.body).toEqual({ name: null, url: "https://hooks.example.com/new-one", events: ["call.missed"], number_ids: null });
    await page.locator("[data-delivery]").first().waitFor();
  });

  it("Edit: a whole group ticked and some numbers chosen are saved and shown on the page", async () => {
    const page = await signedIn();
    await openWebhook(page, "Fresh hook");
    await page.getByRole("button", { name: "Edit", exact: true }).click();
    const edit = page.getByRole("dialog", { name: "Edit webhook" });
    await edit.getByRole("checkbox", { name: "All of Texts" }).check();
    await edit.getByRole("radio", { name: /Only some numbers/ }).check();
    await edit.getByRole("checkbox", { name: /Main line/ }).check();
    await shot(page, SHOTS, "edit-webhook");
    await edit.getByRole("button", { name: "Save" }).click();
    await edit.waitFor({ state: "detached" });
    expect((await world.requests("updateTeamWebhook"))[0]!.body).toEqual({ name: "Fresh hook", url: "https://hooks.example.com/new", events: ["call.missed", "message.received", "message.delivered", "message.failed"], number_ids: ["pn_demo"] });
    const sends = page.getByRole("region", { name: "What it sends" });
    await poll(() => sends.textContent()).toContain("A call is missed · A text arrives · A text is delivered · A text fails to send");
    expect(await sends.textContent()).toContain("1 number");
  });

  it("turning off asks, back on does not; a delivery is sent again; deleting goes back to the list", async () => {
    const page = await signedIn();
    const asked: string[] = [];
    page.on("dialog", (d) => {
      asked.push(d.message());
      void d.accept();
    });
    await openWebhook(page, "CRM");
    await page.locator("[data-delivery]").first().click();
    const detail = page.getByRole("dialog", { name: /^call\./ });
    await detail.getByRole("button", { name: "Send again" }).click();
    await poll(() => toast(page).textContent()).toBe("Sending it again");
    await page.keyboard.press("Escape");
    await detail.waitFor({ state: "detached" });
    await page.getByRole("button", { name: "Turn off" }).click();
    expect(asked).toEqual(['Turn off "CRM"? Nothing that happens while it is off is kept.']);
    await page.locator('[data-state-box="off"]').waitFor();
    await page.locator('[data-state-box="off"]').getByRole("button", { name: "Turn back on" }).click();
    await page.getByRole("button", { name: "Send test" }).waitFor();
    expect(asked).toHaveLength(1);
    expect((await world.requests("updateTeamWebhook")).map((r) => r.body)).toEqual([{ enabled: false }, { enabled: true }]);
    await page.getByRole("button", { name: "Delete webhook" }).click();
    await page.getByRole("row", { name: "Legacy" }).waitFor();
    expect(await page.getByRole("row", { name: "CRM" }).count()).toBe(0);
    expect(asked[1]).toBe('Delete "CRM"? Anything waiting to be sent to it goes with it.');
  });

  it("a revealed and a rotated secret show on the page and are gone after leaving it, kept nowhere", async () => {
    const page = await signedIn();
    page.on("dialog", (d) => void d.accept());
    await openWebhook(page, "CRM");
    await page.getByRole("button", { name: "Reveal" }).click();
    const field = page.locator('[data-copy-field="Secret"]');
    const secret = (await field.getByLabel("Secret").textContent())!;
    expect(secret).toMatch(/^whsec_/);
    await shot(page, SHOTS, "secret-revealed");
    await page.getByRole("button", { name: "Rotate secret" }).click();
    await poll(() => field.getByLabel("Secret").textContent()).not.toBe(secret);
    const rotated = (await field.getByLabel("Secret").textContent())!;
    await page.getByRole("button", { name: "Back", exact: true }).click();
    await page.getByRole("row", { name: "CRM" }).click();
    await page.locator("[data-secret-masked]").waitFor();
    for (const value of [secret, rotated]) {
      expect(await page.getByText(value).count()).toBe(0);
      expect(await pageStorage(page)).not.toContain(value);
      expect(shipped()).not.toContain(value);
    }
  });
});

describe("consent page", () => {
  const consentPath = (client: string, extra = "") => `/oauth/consent?client_id=${client}&redirect_uri=&scope=contacts:read+calls:read+reports:run&state=st_1${extra}`;

  it("a signed-out visitor signs in first", async () => {
    const session = await world.browser.newContext();
    const page = await session.newPage();
    await page.goto(world.site.url + consentPath("app_demo"));
    await page.waitForURL("**/login?**");
    await session.close();
  });

  it("Allow goes to the app's https address with the state; Deny too, without a code", async () => {
    const page = await signedIn(false, consentPath("app_demo"));
    const card = page.locator("[data-consent-page]");
    await card.getByText("Connect Ledger Sync").waitFor();
    await card.getByText("Read the shared address book").waitFor();
    await card.getByText("reports:run").waitFor();
    await shot(page, SHOTS, "consent-light");
    // The app's address is not on this machine: the test answers it.
    let reached = "";
    await stand.context().route("https://ledger.example.com/**", (route) => {
      reached = route.request().url();
      return route.fulfill({ status: 200, contentType: "text/html", body: "<p>back at the app</p>" });
    });
    await card.getByRole("button", { name: "Allow access" }).click();
    await page.getByText("back at the app").waitFor();
    expect(reached).toMatch(/^https:\/\/ledger\.example\.com\/oauth\/callback\?code=code_[0-9a-f]+&state=st_1$/);
    const approvals = (await world.control("GET", "/__control/developer")).approvals;
    expect(approvals[0]).toEqual({ client_id: "app_demo", redirect_uri: "", scope: "contacts:read calls:read reports:run", state: "st_1", code_challenge: "", code_challenge_method: "S256", resource: "", approved: true });
  });

  it("follows a loopback http address", async () => {
    const page = await signedIn(false, consentPath("app_loopback"));
    await page.getByRole("button", { name: "Allow access" }).click();
    await page.waitForURL(`http://127.0.0.1:${new URL(world.service.url).port}/cb?**`);
  });

  it.each([["app_scheme"], ["app_plainhttp"]])("refuses the address %s gives", async (client) => {
    const page = await signedIn(true, consentPath(client));
    await page.getByRole("button", { name: "Allow access" }).click();
    await page.getByRole("alert").getByText("The app gave an address we will not open.").waitFor();
    expect(await page.getByRole("button", { name: "Allow access" }).isEnabled()).toBe(true);
    if (client === "app_scheme") await shot(page, SHOTS, "consent-refused-dark");
  });

  it("scopes named like built-in names show as themselves, and an address the page will not open is refused before anything is approved", async () => {
    const hostile = ["__proto__", "constructor", "toString", "hasOwnProperty"];
    const redirect = encodeURIComponent("helperapp://oauth/cb");
    const page = await signedIn(false, `/oauth/consent?client_id=app_loopback&redirect_uri=${redirect}&scope=${[...hostile, "contacts:read"].join("+")}&state=st_2`);
    const card = page.locator("[data-consent-page]");
    await card.getByText("Connect Desk Script").waitFor();
    expect(await card.getByRole("list", { name: "What it asks for" }).getByRole("listitem").allInnerTexts()).toEqual([...hostile, "Read the shared address book"]);
    await card.getByRole("button", { name: "Allow access" }).click();
    await card.getByRole("alert").getByText("The app gave an address we will not open.").waitFor();
    expect((await world.control("GET", "/__control/developer")).approvals).toEqual([]);
    expect(await card.getByRole("button", { name: "Allow access" }).isEnabled()).toBe(true);
  });

  it("a failure shows its message and gives the buttons back", async () => {
    await world.control("POST", "/__control/developer/consent-fail", { status: 500, message: "The consent service is down", times: 1 });
    const page = await signedIn(false, consentPath("app_demo"));
    await page.getByRole("button", { name: "Deny" }).click();
    await page.getByRole("alert").getByText("The consent service is down").waitFor();
    expect(await page.getByRole("button", { name: "Deny" }).isEnabled()).toBe(true);
    await shot(page, SHOTS, "consent-failed");
  });

  it("says it is checking while the details load, asking once; an unknown app says so", async () => {
    await world.control("POST", "/__control/hold", { operation: "getConsentDetails", times: 1 });
    const waiting = await signedIn(false, consentPath("app_demo"));
    // The first thing after a whole page boot: a loaded machine may take a while.
    await waiting.getByText("Checking the app…").waitFor({ timeout: 60_000 });
    await shot(waiting, SHOTS, "consent-checking");
    await world.control("POST", "/__control/release", {});
    await waiting.getByText("Connect Ledger Sync").waitFor();
    expect(await world.requests("getConsentDetails")).toHaveLength(1);
    await stand.closeContexts();
    const page = await signedIn(false, consentPath("app_nobody"));
    await page.getByRole("alert").getByText("Unknown app").waitFor();
  });
});
