// Sign-up, the e-mail code, password reset and joining a team in Chromium
// against the stand-in, with screenshots light and dark.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { shot } from "../support/standIn";
import { useStandInWorld } from "../support/world";
import { clearCode, mailOf, openSignedOut, typeCode } from "./pages";

const SCREENSHOTS = resolve("out/e2e-onboarding");

const stand = useStandInWorld();
const { world } = stand;

async function open(path: string, options: Parameters<typeof openSignedOut>[2] = {}) {
  const opened = stand.adopt(await openSignedOut(world, path, options));
  return opened;
}

const toast = (page: Page, text: string) => page.getByRole("status").filter({ hasText: text }).or(page.getByText(text, { exact: true }));

async function signUp(page: Page, email: string, password: string) {
  await page.getByRole("textbox", { name: "Work email" }).fill(email);
  await page.getByLabel("Password").fill(password);
  await page.getByRole("button", { name: "Create account" }).click();
}

describe("signing up", () => {
  it("creates the account, takes the mailed code and signs in to the onboarding, with no password in the history", async () => {
    const { page } = await open("/signup");
    await page.getByRole("heading", { name: "Create your account" }).waitFor();
    await shot(page, SCREENSHOTS, "signup-light");
    await signUp(page, "fresh@quillmere.test", "fresh-password");
    await page.getByRole("heading", { name: "Check your email" }).waitFor();
    await page.getByText("We sent a 6-digit code to fresh@quillmere.test. Enter it below to continue.").waitFor();
    expect(JSON.stringify(await page.evaluate(() => history.state))).not.toContain("fresh-password");
    await shot(page, SCREENSHOTS, "verify-email-light");

    const verify = page.getByRole("button", { name: "Verify email" });
    await typeCode(page, "12345");
    expect(await verify.isDisabled()).toBe(true);
    const [letter] = await mailOf(world, "fresh@quillmere.test");
    await clearCode(page);
    await typeCode(page, letter!.code!);
    await verify.click();
    await page.waitForURL(/\/onboarding$/, { timeout: 30_000 });
    await page.getByRole("heading", { name: "Tell us about you" }).waitFor();
    expect(JSON.stringify(await page.evaluate(() => history.state))).not.toContain("fresh-password");
  });

  it("keeps the fields on a taken address and on a wrong code", async () => {
    const { page } = await open("/signup");
    await signUp(page, "demo@quillmere.test", "demo-password-2");
    await page.getByText("User already exists").waitFor();
    expect(await page.getByRole("textbox", { name: "Work email" }).inputValue()).toBe("demo@quillmere.test");
    expect(await page.getByLabel("Password").inputValue()).toBe("demo-password-2");

    await page.getByRole("textbox", { name: "Work email" }).fill("wrong-code@quillmere.test");
    await page.getByRole("button", { name: "Create account" }).click();
    await page.getByRole("heading", { name: "Check your email" }).waitFor();
    await typeCode(page, "000000");
    await page.getByRole("button", { name: "Verify email" }).click();
    await page.getByText("Invalid or expired code").waitFor();
    expect(await page.getByRole("textbox", { name: "Verification code" }).inputValue()).toBe("000000");
  });

  it("pastes a code written with dashes into the six boxes", async () => {
    const { page } = await open("/signup");
    await signUp(page, "paste@quillmere.test", "paste-password");
    const input = page.getByRole("textbox", { name: "Verification code" });
    await input.waitFor();
    await input.evaluate((el) => {
      const data = new DataTransfer();
      data.setData("text/plain", "12-34-56");
      el.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
    });
    await expect.poll(() => input.inputValue()).toBe("123456");
    expect(await page.locator("[data-code-box]").allTextContents()).toEqual(["1", "2", "3", "4", "5", "6"]);
  });

  it("keeps Resend off for 60 s after registering, then for the 30 s the service names", async () => {
    const { page } = await open("/signup", { clock: true });
    await signUp(page, "wait@quillmere.test", "wait-password");
    const resendIn = page.getByRole("button", { name: /^Resend in \d+s$/ });
    await resendIn.waitFor();
    expect(await resendIn.textContent()).toBe("Resend in 60s");
    expect(await resendIn.isDisabled()).toBe(true);
    await page.clock.runFor(59_000);
    expect(await resendIn.textContent()).toBe("Resend in 1s");
    await page.clock.runFor(1_000);
    const resend = page.getByRole("button", { name: "Resend", exact: true });
    await resend.waitFor();
    await world.control("POST", "/__control/accounts/resend", { seconds: 30 });
    await resend.click();
    await page.getByText("Code sent — check your email").waitFor();
    expect(await resendIn.textContent()).toBe("Resend in 30s");
    await page.clock.runFor(30_000);
    await resend.waitFor();
    expect(await mailOf(world, "wait@quillmere.test")).toHaveLength(2);
  });

  it("forgets the typed password on Log out: going back to the code page lands on sign-up", async () => {
    const { page } = await open("/signup");
    await signUp(page, "leaving@quillmere.test", "leaving-password");
    await page.getByRole("heading", { name: "Check your email" }).waitFor();
    await page.getByRole("button", { name: "Log out" }).click();
    await page.waitForURL(/\/login$/);
    await page.goBack();
    await page.waitForURL(/\/signup$/);
    await page.getByRole("heading", { name: "Create your account" }).waitFor();
  });

  it("sends a directly opened verification page to sign-up", async () => {
    const { page } = await open("/signup/verify");
    await page.waitForURL(/\/signup$/);
    await page.getByRole("heading", { name: "Create your account" }).waitFor();
  });

  it("starts with the address a link carried after #email= and drops it from the address bar", async () => {
    const { page } = await open("/signup#email=ada%40example.com");
    await page.getByRole("heading", { name: "Create your account" }).waitFor();
    expect(await page.getByRole("textbox", { name: "Work email" }).inputValue()).toBe("ada@example.com");
    expect(new URL(page.url()).hash).toBe("");
  });

  it("sends an unverified account from sign-in to the code page", async () => {
    const { page } = await open("/login");
    await page.getByRole("textbox", { name: "Email" }).fill("unverified@quillmere.test");
    await page.getByLabel("Password").fill("unverified-password");
    const signIn = page.getByRole("button", { name: "Sign in" });
    await expect.poll(() => signIn.isEnabled(), { timeout: 30_000 }).toBe(true);
    await signIn.click();
    await page.getByRole("heading", { name: "Check your email" }).waitFor();
    // Not just registered: a code may be asked for at once.
    await page.getByRole("button", { name: "Resend", exact: true }).waitFor();
  });
});

describe("password reset", () => {
  it("mails a link, sets the new password once, and shows a used link as expired", async () => {
    const { page } = await open("/forgot-password");
    await page.getByRole("heading", { name: "Reset your password" }).waitFor();
    await shot(page, SCREENSHOTS, "forgot-password-light");
    await page.getByRole("textbox", { name: "Work email" }).fill("new@quillmere.test");
    await page.getByRole("button", { name: "Send reset link" }).click();
    await page.getByText("We sent a reset link to new@quillmere.test. Open it to choose a new password. The link expires in 1 hour.").waitFor();
    await shot(page, SCREENSHOTS, "forgot-password-sent-light");
    const [letter] = await mailOf(world, "new@quillmere.test");

    await page.goto(`${world.site.url}${letter!.link}`);
    await page.getByRole("heading", { name: "Choose a new password" }).waitFor();
    await shot(page, SCREENSHOTS, "reset-password-light");
    await page.getByLabel("New password", { exact: true }).fill("another-password");
    await page.getByLabel("Confirm new password").fill("another-passwort");
    await page.getByRole("button", { name: "Reset password" }).click();
    await page.getByText("Those passwords don't match").waitFor();
    expect(await world.requests("confirmResetPassword")).toEqual([]);

    await page.getByLabel("Confirm new password").fill("another-password");
    await page.getByRole("button", { name: "Reset password" }).click();
    await page.waitForURL(/\/login$/);
    await page.getByText("Password updated. Log in with your new password.").waitFor();

    await page.goto(`${world.site.url}${letter!.link}`);
    await page.getByRole("heading", { name: "This link has expired" }).waitFor();
    await shot(page, SCREENSHOTS, "reset-password-expired-light");
    expect((await world.requests("resetInfo")).length).toBe(2);
  });

  it("shows a link without a token as expired", async () => {
    const { page } = await open("/reset-password");
    await page.getByRole("heading", { name: "This link has expired" }).waitFor();
    await page.getByRole("button", { name: "Request a new link" }).click();
    await page.waitForURL(/\/forgot-password$/);
  });
});

describe("joining a team", () => {
  it.each([
    ["no token", "/join", "This invite link isn't valid", "join-invalid"],
    ["an unknown token", "/join?token=made-up", "This invite link isn't valid", "join-unknown"],
    ["an address that has an account", "/join?token=invite-joined", "You've already joined", "join-already"],
    ["an expired invite", "/join?token=invite-expired", "This invite has expired", "join-expired"],
  ])("shows %s", async (_name, path, heading, picture) => {
    const { page } = await open(path);
    await page.getByRole("heading", { name: heading }).waitFor();
    if (heading === "You've already joined") await page.getByText("ada.member@quillmere.test already has an account — log in to continue.").waitFor();
    await page.getByRole("button", { name: "Go to login" }).waitFor();
    await shot(page, SCREENSHOTS, `${picture}-light`);
  });

  it("tells a failing lookup from an unknown invite", async () => {
    await world.control("POST", "/__control/fail", { operation: "joinInfo", status: 500, times: 1 });
    const { page } = await open("/join?token=invite-valid");
    await page.getByRole("heading", { name: "Something went wrong" }).waitFor();
    expect((await world.requests("joinInfo")).length).toBe(1);
  });

  it.each([
    ["with a name", "Jo Iner", 1],
    ["without a name", "", 0],
  ])("joins %s and lands home", async (_name, fullName, profileWrites) => {
    const { page } = await open("/join?token=invite-valid");
    await page.getByRole("heading", { name: "Join Demo Team" }).waitFor();
    expect(await page.getByLabel("Email").inputValue()).toBe("joiner@quillmere.test");
    await shot(page, SCREENSHOTS, "join-valid-light");
    const join = page.getByRole("button", { name: "Join team" });
    await page.getByLabel("Password").fill("short");
    expect(await join.isDisabled()).toBe(true);
    if (fullName) await page.getByLabel("Full name").fill(fullName);
    await page.getByLabel("Password").fill("joiner-password");
    await join.click();
    await page.waitForURL((url) => url.pathname === "/", { timeout: 30_000 });
    const writes = await world.requests("handler1");
    expect(writes.length).toBe(profileWrites);
    if (profileWrites) expect(writes[0]!.body).toEqual({ full_name: "Jo Iner" });
    expect(await world.requests("onboardingProfile")).toEqual([]);
  });
});

describe("in the dark", () => {
  it.each([
    ["/signup", "Create your account", "signup-dark"],
    ["/forgot-password", "Reset your password", "forgot-password-dark"],
    ["/join?token=invite-valid", "Join Demo Team", "join-valid-dark"],
    ["/join?token=invite-expired", "This invite has expired", "join-expired-dark"],
    ["/join", "This invite link isn't valid", "join-invalid-dark"],
    ["/join?token=invite-joined", "You've already joined", "join-already-dark"],
    ["/signup/verify", "Create your account", "verify-email-direct-dark"],
    ["/reset-password?token=nope", "This link has expired", "reset-password-expired-dark"],
  ])("%s", async (path, heading, picture) => {
    const { page } = await open(path, { dark: true });
    await page.waitForSelector("html[data-mode=dark]");
    await page.getByRole("heading", { name: heading }).waitFor();
    await shot(page, SCREENSHOTS, picture);
  });
});
