// The Contacts page in Chromium against the stand-in service: fields, notes,
// bulk delete, a teammate's delete, the import wizard with its files, and
// screenshots of every screen, light and dark.
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import type { Download, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { useStandInWorld } from "../support/world";

const SCREENSHOTS = resolve("out/e2e-contacts");

let fixtures: any;
let pristine: string;
// Files the tests write and download.
let buildDir: string;

const stand = useStandInWorld({
  started: (world) => {
    fixtures = world.fixtures;
    pristine = JSON.stringify({ contacts: fixtures.contacts, contactNotes: fixtures.contactNotes });
  },
  // The address book starts each test as the fixtures have it (kept in place: the handlers hold these lists).
  cleanup: () => {
    const fresh = JSON.parse(pristine);
    fixtures.contacts.splice(0, fixtures.contacts.length, ...fresh.contacts);
    fixtures.contactNotes.splice(0, fixtures.contactNotes.length, ...fresh.contactNotes);
  },
});
const { world } = stand;

beforeAll(() => {
  mkdirSync(SCREENSHOTS, { recursive: true });
  buildDir = mkdtempSync(join(resolve("out"), "contacts-files-"));
});

afterAll(() => {
  if (buildDir) rmSync(buildDir, { recursive: true, force: true });
});

const control = (method: string, path: string, body?: unknown) => world.control(method, path, body);
const requests = (operation: string) => world.requests(operation);

/** Signed in as the demo user, on the Contacts page with the fixtures' contacts shown. */
async function contactsPage({ dark = false, width = 1500 } = {}): Promise<Page> {
  const page = await stand.signedIn({ dark, width, contextOptions: { acceptDownloads: true } });
  await page.getByRole("button", { name: "Contacts", exact: true }).first().click();
  await row(page, "Ada Lovell").waitFor();
  return page;
}

const row = (page: Page, name: string) => page.getByTestId("contact-list").getByRole("button", { name: new RegExp(`^${name}`) });
const panel = (page: Page) => page.getByRole("region", { name: "Contact", exact: true });
const toast = (page: Page, text: string) => page.locator(".qm-toast", { hasText: text }).waitFor();

async function shot(page: Page, name: string) {
  await page.waitForTimeout(350);
  await page.screenshot({ path: join(SCREENSHOTS, `${name}.png`) });
}

async function readDownload(download: Download): Promise<Buffer> {
  const path = await download.path();
  return readFileSync(path!);
}

describe("the contact panel", () => {
  it("refuses a number that is not valid and stores a valid one as E.164", async () => {
    const page = await contactsPage();
    await row(page, "Alan Tolland").click();
    await panel(page).getByRole("button", { name: /^Phone:/ }).click();
    const input = panel(page).getByRole("textbox", { name: "Phone" });
    await input.fill("");
    await input.pressSequentially("12");
    await panel(page).getByText("Enter a valid phone number").waitFor();
    expect(await panel(page).getByRole("button", { name: "Save" }).isDisabled()).toBe(true);
    await input.press("Enter");
    expect(await requests("updateTeamContact")).toEqual([]);

    await input.fill("");
    await input.pressSequentially("(415) 555-0199");
    await input.press("Enter");
    // The panel's header shows the stored number too once the record changes.
    await panel(page).getByRole("button", { name: /^Phone:/ }).getByText("(415) 555-0199").waitFor();
    expect((await requests("updateTeamContact")).map((r) => [r.path, r.body, r.status])).toEqual([["/teams/contacts/ct_alan", { phone_e164: "+14155550199" }, 200]]);
    expect(fixtures.contacts.find((c: any) => c.id === "ct_alan").phone_e164).toBe("+14155550199");
  });

  it("deletes the viewer's own note only after the confirmation", async () => {
    const page = await contactsPage();
    await row(page, "Ada Lovell").click();
    await panel(page).getByText("Asked for the new price list.").waitFor();
    // The teammate's note is read-only.
    expect(await panel(page).getByRole("button", { name: "Note options" }).count()).toBe(1);
    await panel(page).getByRole("button", { name: "Note options" }).click();
    await page.getByRole("menuitem", { name: "Delete" }).click();
    const dialog = page.getByRole("dialog", { name: "Delete note" });
    await dialog.waitFor();
    expect(await requests("deleteContactNote")).toEqual([]);
    await dialog.getByRole("button", { name: "Delete note" }).click();
    await panel(page).getByText("Asked for the new price list.").waitFor({ state: "detached" });
    // The note leaves the panel before the service has answered.
    await expect.poll(async () => (await requests("deleteContactNote")).map((r) => r.status)).toEqual([200]);
    await panel(page).getByText("Prefers mornings").waitFor();
  });

  it("closes when a teammate deletes the contact", async () => {
    const page = await contactsPage();
    await row(page, "Grace Holloway").click();
    await panel(page).getByText("Grace Holloway").first().waitFor();
    await control("POST", "/__control/ws/push", {
      message: { type: "history_sync_frame", cursor: "teammate-1", done: true, has_more: false, reset: false, changes: [{ entity: "contact", change_type: "delete", entity_id: "ct_grace" }] },
    });
    await panel(page).waitFor({ state: "detached" });
    await row(page, "Grace Holloway").waitFor({ state: "detached" });
  });

  it("takes screenshots of both panels, light and dark", async () => {
    for (const dark of [false, true]) {
      const page = await contactsPage({ dark });
      const mode = dark ? "dark" : "light";
      await row(page, "Ada Lovell").click();
      await panel(page).getByText("Recent activity").waitFor();
      await panel(page).getByRole("button", { name: "See more" }).click();
      await shot(page, `contact-panel-${mode}`);
      await page.getByRole("button", { name: "Add", exact: true }).click();
      await page.getByRole("textbox", { name: "Name" }).fill("Rosalind Fairburn");
      await page.getByRole("textbox", { name: "Phone number" }).fill("+1 415 555 0132");
      await page.getByRole("region", { name: "New contact" }).getByText("No recent activity yet").waitFor();
      await shot(page, `new-contact-panel-${mode}`);
      await stand.closeContexts();
    }
  });
});

describe("the list", () => {
  it.each([
    ["the service's count", undefined, "2 contacts deleted"],
    ["the ids sent, when the reply has no count", { success: true, data: {} }, "2 contacts deleted"],
  ])("bulk delete reports %s", async (_, body, text) => {
    if (body) await control("POST", "/__control/fail", { operation: "deleteTeamContacts", status: 200, body, times: 1 });
    const page = await contactsPage();
    const boxes = page.getByTestId("contact-list").getByRole("checkbox", { name: "Select contact" });
    await boxes.nth(0).click();
    // While a row is ticked a click on another row ticks it.
    await row(page, "Alan Tolland").click();
    await page.getByText("2 selected").waitFor();
    expect(await panel(page).count()).toBe(0);
    await page.getByRole("toolbar", { name: "Selection" }).getByRole("button", { name: "Delete" }).click();
    const dialog = page.getByRole("dialog", { name: "Delete 2 contacts" });
    await dialog.getByText("will be removed for everyone on the team").waitFor();
    await dialog.getByRole("button", { name: "Delete 2 contacts" }).click();
    await toast(page, text);
    await row(page, "Alan Tolland").waitFor({ state: "detached" });
    expect((await requests("deleteTeamContacts")).map((r) => r.body)).toEqual([{ ids: ["ct_ada", "ct_alan"] }]);
  });

  it("takes screenshots of the list, the empty search and a selection, light and dark", async () => {
    for (const dark of [false, true]) {
      const page = await contactsPage({ dark });
      const mode = dark ? "dark" : "light";
      await shot(page, `page-list-${mode}`);
      await page.getByTestId("contact-list").getByRole("checkbox", { name: "Select contact" }).nth(1).click();
      await page.getByTestId("contact-list").getByRole("checkbox", { name: "Select contact" }).nth(3).click();
      await shot(page, `page-selection-${mode}`);
      await page.getByRole("button", { name: "Deselect" }).click();
      await page.getByRole("textbox", { name: "Search" }).fill("zebra");
      await page.getByText("No contacts match “zebra”").waitFor();
      await shot(page, `page-empty-search-${mode}`);
      await stand.closeContexts();
    }
  });
});

const dialogOf = (page: Page) => page.getByRole("dialog", { name: "Import contacts" });

function csvLines(bytes: Buffer): { bom: boolean; lines: string[] } {
  const text = bytes.toString("utf8");
  const bom = bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf;
  return { bom, lines: text.replace(/^\uFEFF/, "").split("\r\n") };
}

describe("the import wizard", () => {
  it("goes through every step and writes the template and the left-out rows", async () => {
    const page = await contactsPage();
    await page.getByRole("button", { name: "Import", exact: true }).click();
    const dialog = dialogOf(page);
    await dialog.getByText("Step 1 of 3 · Choose a file").waitFor();
    await shot(page, "import-1-choose-light");

    const [template] = await Promise.all([page.waitForEvent("download"), dialog.getByRole("button", { name: "Download our template" }).click()]);
    expect(template.suggestedFilename()).toBe("quillmere-contacts-template.csv");
    const t = csvLines(await readDownload(template));
    expect(t.bom).toBe(true);
    expect(t.lines[0]).toBe('"first_name","last_name","phone","email","company","job_title"');
    expect(t.lines).toHaveLength(3);

    const sheet = [
      "Name,Surname,Mobile,Tel,Title,Notes",
      'Rosalind,Fairburn,+44 20 7946 0111,,Buyer,"Said ""call me"""',
      "Ada,Lovell,+15550100201,,Analyst,",
      "Nobody,,,,,",
      ",Nameless,+15550100299,,,",
      "Cecil,,020 7946 0958,,,",
      "=HYPERLINK(1),Bad,+1 555 010 0298,,,",
      "Rosalind,Fairburn,+442079460111,,Head buyer,",
    ].join("\r\n");
    const file = join(buildDir, "Autumn fair.csv");
    writeFileSync(file, sheet);
    await dialog.getByTestId("csv-picker").setInputFiles(file);
    await dialog.getByText("7 rows · 6 columns").waitFor();
    await shot(page, "import-1-chosen-light");
    await dialog.getByRole("button", { name: "Continue" }).click();

    await dialog.getByText("Step 2 of 3 · Match your columns").waitFor();
    await dialog.getByText("Match a column to First name to continue").waitFor();
    await dialog.getByRole("button", { name: "Field for Name" }).click();
    await page.getByRole("menuitem", { name: "First name" }).click();
    await dialog.getByText("5 of 6 columns matched").waitFor();
    await dialog.getByText("1 column isn't matched. It won't be imported.").waitFor();
    await shot(page, "import-2-map-light");
    await dialog.getByRole("button", { name: "Continue" }).click();

    await dialog.getByText("Step 3 of 3 · Check and confirm").waitFor();
    expect(await dialog.getByTestId("count-Ready to import").textContent()).toContain("3");
    expect(await dialog.getByTestId("count-Already in Quillmere").textContent()).toContain("1");
    expect(await dialog.getByTestId("count-Rows with problems").textContent()).toContain("4");
    expect(await dialog.getByRole("textbox", { name: "Import name" }).inputValue()).toBe("Autumn fair");
    await dialog.getByRole("radio", { name: "Fill in the blanks only" }).check();
    await shot(page, "import-3-review-light");
    await dialog.getByRole("button", { name: "Review 4 problem rows" }).click();
    await dialog.getByText("Rows we couldn't read").first().waitFor();
    await shot(page, "import-4-problems-light");
    await dialog.getByRole("button", { name: "Back" }).click();
    await dialog.getByRole("button", { name: "Import 3" }).click();

    await dialog.getByText("Autumn fair is in").waitFor();
    await shot(page, "import-5-done-light");
    const sent = (await requests("importTeamContacts"))[0]!.body;
    expect(sent).toMatchObject({ name: "Autumn fair", filename: "Autumn fair.csv", duplicate_rule: "fill_blanks", visibility: "team" });
    expect(sent.rows.map((r: any) => [r.line, r.first_name, r.phone_e164])).toEqual([
      [8, "Rosalind", "+442079460111"],
      [3, "Ada", "+15550100201"],
      [7, "=HYPERLINK(1)", "+15550100298"],
    ]);

    const [leftOut] = await Promise.all([page.waitForEvent("download"), dialog.getByRole("button", { name: "Download the 4 rows we left out" }).click()]);
    expect(leftOut.suggestedFilename()).toBe("rows-we-left-out.csv");
    const l = csvLines(await readDownload(leftOut));
    expect(l.bom).toBe(true);
    expect(l.lines).toEqual([
      '"line","value","why"',
      '"2","+44 20 7946 0111","A later row has the same phone number"',
      '"4","—","No phone number in the row"',
      '"5","+15550100299","No first name in the row"',
      '"6","020 7946 0958","Not a phone number in international format"',
    ]);
    await dialog.getByRole("button", { name: "Done" }).click();
    // The imported contacts arrive through history sync.
    await row(page, "Rosalind Fairburn").waitFor();
  });

  it("shows step 1 again after closing while importing, even once the held reply is released", async () => {
    await control("POST", "/__control/hold", { operation: "importTeamContacts" });
    const page = await contactsPage();
    await page.getByRole("button", { name: "Import", exact: true }).click();
    const dialog = dialogOf(page);
    const file = join(buildDir, "hold.csv");
    writeFileSync(file, "first_name,phone\nHeld,+15550100277\n");
    await dialog.getByTestId("csv-picker").setInputFiles(file);
    await dialog.getByRole("button", { name: "Continue" }).click();
    await dialog.getByRole("button", { name: "Continue" }).click();
    await dialog.getByRole("button", { name: "Import 1" }).click();
    await dialog.getByRole("button", { name: "Importing…" }).waitFor();
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });
    await page.getByRole("button", { name: "Import", exact: true }).click();
    await dialog.getByText("Step 1 of 3 · Choose a file").waitFor();
    await control("POST", "/__control/release");
    await expect.poll(async () => (await requests("importTeamContacts")).map((r) => r.status)).toEqual([200]);
    // The reply has been handled by now: the import's contact reached the list behind the dialog.
    await page.getByTestId("contact-list").getByText("Held", { exact: true }).waitFor();
    expect(await dialog.getByText("Step 1 of 3 · Choose a file").isVisible()).toBe(true);
    expect(await dialog.getByText("is in").count()).toBe(0);
  });

  it("exports the contacts to a file that imports back with the same values", async () => {
    // Texts a spreadsheet would run as formulas: the file guards them, the import takes the guard off.
    fixtures.contacts.push({
      ...fixtures.contacts[0],
      id: "ct_formula",
      first_name: "-Ann",
      last_name: "@home",
      phone_e164: "+15550100288",
      company: "+Acme",
      job_title: "=Buyer",
      email: null,
      website: null,
    });
    const page = await contactsPage();
    await row(page, "-Ann @home").waitFor();
    const [exported] = await Promise.all([page.waitForEvent("download"), page.getByRole("button", { name: "Export", exact: true }).click()]);
    const bytes = await readDownload(exported);
    const { bom, lines } = csvLines(bytes);
    expect(bom).toBe(true);
    expect(lines).toHaveLength(fixtures.contacts.length + 1);
    const file = join(buildDir, exported.suggestedFilename());
    writeFileSync(file, bytes);
    await page.getByRole("button", { name: "Import", exact: true }).click();
    const dialog = dialogOf(page);
    await dialog.getByTestId("csv-picker").setInputFiles(file);
    await dialog.getByRole("button", { name: "Continue" }).click();
    await dialog.getByText("12 of 12 columns matched").waitFor();
    await dialog.getByRole("button", { name: "Continue" }).click();
    const n = String(fixtures.contacts.length);
    expect(await dialog.getByTestId("count-Ready to import").textContent()).toContain(n);
    expect(await dialog.getByTestId("count-Already in Quillmere").textContent()).toContain(n);
    expect(await dialog.getByTestId("count-Rows with problems").textContent()).toContain("0");
    expect(lines.find((l) => l.includes("+15550100288"))).toMatch(/^"'-Ann","'@home","\+15550100288",.*"'\+Acme","'=Buyer"/);
    await dialog.getByRole("radio", { name: "Overwrite with the sheet" }).check();
    await dialog.getByRole("button", { name: `Import ${n}` }).click();
    await dialog.getByText("is in").waitFor();
    const sent = (await requests("importTeamContacts"))[0]!.body;
    expect(sent.rows.find((r: any) => r.phone_e164 === "+15550100288")).toMatchObject({ first_name: "-Ann", last_name: "@home", company: "+Acme", job_title: "=Buyer" });
    const ada = fixtures.contacts.find((c: any) => c.id === "ct_ada");
    expect(sent.rows.find((r: any) => r.phone_e164 === ada.phone_e164)).toMatchObject({ first_name: ada.first_name, last_name: ada.last_name, company: ada.company, address_street: ada.address_street });
    expect(fixtures.contacts.find((c: any) => c.id === "ct_formula")).toMatchObject({ first_name: "-Ann", last_name: "@home", company: "+Acme", job_title: "=Buyer" });
  });

  it("reads a file whose headings are names of object members like any other file", async () => {
    const page = await contactsPage();
    await page.getByRole("button", { name: "Import", exact: true }).click();
    const dialog = dialogOf(page);
    const file = join(buildDir, "members.csv");
    writeFileSync(file, "__proto__,constructor,toString,hasOwnProperty\r\nRosalind,+44 20 7946 0111,Fairburn & Co,x\r\nCecil,+15550100266,,y\r\n");
    await dialog.getByTestId("csv-picker").setInputFiles(file);
    await dialog.getByText("2 rows · 4 columns").waitFor();
    await dialog.getByRole("cell", { name: "Fairburn & Co" }).waitFor();
    await dialog.getByRole("button", { name: "Continue" }).click();
    await dialog.getByText("4 columns aren't matched. They won't be imported.").waitFor();
    for (const [heading, field] of [
      ["__proto__", "First name"],
      ["constructor", "Phone number"],
      ["toString", "Company"],
    ] as const) {
      await dialog.getByRole("button", { name: `Field for ${heading}` }).click();
      await page.getByRole("menuitem", { name: field, exact: true }).click();
      await dialog.getByRole("button", { name: `Field for ${heading}` }).filter({ hasText: field }).waitFor();
      await page.getByRole("menu").waitFor({ state: "detached" });
    }
    await dialog.getByText("3 of 4 columns matched").waitFor();
    await shot(page, "import-object-member-headings-light");
    await dialog.getByRole("button", { name: "Continue" }).click();
    await dialog.getByRole("button", { name: "Import 2" }).click();
    await dialog.getByText("members is in").waitFor();
    const sent = (await requests("importTeamContacts"))[0]!.body;
    expect(sent.column_map).toEqual(JSON.parse('{"__proto__":"first_name","constructor":"phone_e164","toString":"company"}'));
    expect(sent.rows.map((r: any) => [r.first_name, r.phone_e164, r.company])).toEqual([
      ["Rosalind", "+442079460111", "Fairburn & Co"],
      ["Cecil", "+15550100266", null],
    ]);
    await dialog.getByRole("button", { name: "Done" }).click();
    await row(page, "Rosalind").waitFor();
  });

  it("refuses a file far wider than an address book and matches one at the column limit", async () => {
    const page = await contactsPage();
    await page.getByRole("button", { name: "Import", exact: true }).click();
    const dialog = dialogOf(page);
    const wideFile = (name: string, columns: number) => {
      const headings = ["first_name", "phone", ...Array.from({ length: columns - 2 }, (_, i) => `extra ${i + 1}`)];
      const cells = (n: number) => [`Person ${n}`, `+1555010${String(300 + n).padStart(4, "0")}`, ...Array.from({ length: columns - 2 }, (_, i) => `v${n}.${i + 1}`)];
      const path = join(buildDir, name);
      writeFileSync(path, [headings, ...Array.from({ length: 20 }, (_, n) => cells(n))].map((r) => r.join(",")).join("\r\n"));
      return path;
    };
    await dialog.getByTestId("csv-picker").setInputFiles(wideFile("wide.csv", 8000));
    await dialog.getByRole("alert").filter({ hasText: "That file has more than 500 columns. Keep the columns you want to import and try again." }).waitFor();
    expect(await dialog.getByRole("button", { name: "Continue" }).isDisabled()).toBe(true);
    await shot(page, "import-too-many-columns-light");

    await dialog.getByTestId("csv-picker").setInputFiles(wideFile("limit.csv", 500));
    await dialog.getByText("20 rows · 500 columns").waitFor();
    expect(await dialog.getByRole("alert").count()).toBe(0);
    await dialog.getByRole("button", { name: "Continue" }).click();
    await dialog.getByText("2 of 500 columns matched").waitFor();
    await dialog.getByText("498 columns aren't matched. They won't be imported.").waitFor();
    await dialog.getByRole("button", { name: "Field for extra 250" }).click();
    await page.getByRole("menuitem", { name: "Company", exact: true }).click();
    await dialog.getByText("3 of 500 columns matched").waitFor();
    await dialog.getByRole("button", { name: "Continue" }).click();
    await dialog.getByRole("button", { name: "Import 20" }).click();
    await dialog.getByText("limit is in").waitFor();
    const sent = (await requests("importTeamContacts"))[0]!.body;
    expect(sent.rows[0]).toMatchObject({ first_name: "Person 0", company: "v0.250" });
  });

  it("takes screenshots of the wizard in the dark", async () => {
    const page = await contactsPage({ dark: true });
    await page.getByRole("button", { name: "Import", exact: true }).click();
    const dialog = dialogOf(page);
    await shot(page, "import-1-choose-dark");
    const file = join(buildDir, "dark.csv");
    writeFileSync(file, "first,last,phone,colour\nAda,L,+15550100201,red\nBo,,12,blue\n");
    await dialog.getByTestId("csv-picker").setInputFiles(file);
    await dialog.getByText("2 rows · 4 columns").waitFor();
    await shot(page, "import-1-chosen-dark");
    await dialog.getByRole("button", { name: "Continue" }).click();
    await shot(page, "import-2-map-dark");
    await dialog.getByRole("button", { name: "Continue" }).click();
    await shot(page, "import-3-review-dark");
    await dialog.getByRole("button", { name: "Review 1 problem row" }).click();
    await shot(page, "import-4-problems-dark");
    await dialog.getByRole("button", { name: "Back" }).click();
    await dialog.getByRole("button", { name: "Import 1" }).click();
    await dialog.getByText("dark is in").waitFor();
    await shot(page, "import-5-done-dark");
  });
});
