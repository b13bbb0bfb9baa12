// The sign-up funnel's analytics in Chromium against the stand-in's
// receiver: one "signup_step" per page and step, recordings that hold none of
// the typed secrets, no script fetched and no host but loopback.
import { describe, expect, it } from "vitest";
import { useStandInWorld } from "../support/world";
import { mailOf, openSignedOut, typeCode } from "./pages";

const stand = useStandInWorld();
const { world } = stand;

const PASSWORD = "funnel-secret-pw";
const PHONE_TYPED = "07311 654321";

describe("the sign-up funnel", () => {
  it("reports each page and step, records no typed secret and reaches only loopback", async () => {
    // The address a link carries is off the address bar before the first report.
    const opened = stand.adopt(await openSignedOut(world, "/signup#email=funnel%40quillmere.test", { desktopAgent: true }));
    const { page, requested } = opened;
    const scripts: string[] = [];
    page.on("request", (request) => {
      if (request.resourceType() === "script") scripts.push(request.url());
    });

    await page.getByRole("heading", { name: "Create your account" }).waitFor();
    expect(await page.getByRole("textbox", { name: "Work email" }).inputValue()).toBe("funnel@quillmere.test");
    await page.getByLabel("Password").fill(PASSWORD);
    await page.getByRole("button", { name: "Create account" }).click();
    await page.getByRole("heading", { name: "Check your email" }).waitFor();
    const code = (await mailOf(world, "funnel@quillmere.test"))[0]!.code!;
    await typeCode(page, code);
    await page.getByRole("button", { name: "Verify email" }).click();
    await page.getByRole("heading", { name: "Tell us about you" }).waitFor({ timeout: 30_000 });

    await page.getByLabel("Full name").fill("Fun Nel");
    await page.getByRole("button", { name: "Country" }).click();
    await page.getByRole("menuitem", { name: "United Kingdom" }).click();
    await page.getByLabel("Company name").fill("Funnel Co");
    await page.getByRole("button", { name: "Continue" }).click();
    await page.getByRole("heading", { name: "Verify your phone number" }).waitFor();
    await page.getByRole("textbox", { name: "Phone number" }).fill(PHONE_TYPED);
    await page.getByRole("button", { name: "Send verification code" }).click();
    await page.getByRole("heading", { name: "Enter the code" }).waitFor();
    const phoneCode = (await mailOf(world, "funnel@quillmere.test")).find((m) => m.kind === "phone_code")!.code!;
    await typeCode(page, phoneCode);
    await page.getByRole("button", { name: "Verify phone" }).click();
    await page.getByRole("heading", { name: "Verify your business" }).waitFor();

    const events = async () => ((await world.control("GET", "/__control/analytics")).batches as Array<{ path: string; events: any[] }>).flatMap((b) => b.events);
    const steps = async () => (await events()).filter((e) => e?.event === "signup_step").map((e) => e.properties.step);
    await expect.poll(steps, { timeout: 30_000, interval: 500 }).toEqual(["signup", "verify-email", "about-you", "verify-phone", "documents"]);

    // Recordings go in batches of their own, a little later.
    const everything = async () => JSON.stringify((await world.control("GET", "/__control/analytics")).batches);
    // Once the recording has reached the last page, it holds everything typed before.
    await expect.poll(everything, { timeout: 30_000, interval: 500 }).toContain("Verify your business");
    const sent = await everything();
    expect(sent).toContain("$snapshot");
    expect(sent).not.toContain("email=funnel");
    for (const secret of [PASSWORD, code, phoneCode, "7311654321", "7311 654321", "07311"]) expect(sent).not.toContain(secret);
    const identified = (await events()).filter((e) => e?.event === "$identify");
    expect(identified[0]?.properties?.$set?.email ?? identified[0]?.$set?.email).toBe("funnel@quillmere.test");

    expect(scripts.filter((url) => url.includes("/__analytics/"))).toEqual([]);
    expect(requested.filter((url) => !/^http:\/\/127\.0\.0\.1[:/]/.test(url))).toEqual([]);
  });
});
