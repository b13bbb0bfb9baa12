// The team's settings in Chromium against the stand-in: members and what
// may be done to each, the teammate dialog, invitations with their preview,
// member groups, and roles with their page, and screenshots of each.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it, vi } from "vitest";
import { openSettingsTab, toast } from "../support/locators";
import { shot } from "../support/standIn";
import { pollWithin, useStandInWorld } from "../support/world";

const SHOTS = resolve("out/e2e-team");
const poll = pollWithin(15_000);
vi.setConfig({ testTimeout: 180_000 });
const { world, signedIn } = useStandInWorld({
  signedIn: { width: 1440, height: 900 },
  // The browser's confirmation boxes are answered yes.
  prepare: (page) => page.on("dialog", (d) => void d.accept()),
  cleanup: () => {
    flags().enable_roles = true;
  },
});
const flags = () => world.fixtures.answers.runtimeConfigHandler.config;

async function openTab(page: Page, tab: string) {
  await page.locator("[data-home]").waitFor();
  await openSettingsTab(page, tab);
}
const row = (page: Page, name: string) => page.locator("[role=rowgroup] [role=row]:has([role=cell])").filter({ hasText: name }).first();

describe("Team", () => {
  it("lists members with invites, extensions and roles; transfers ownership", async () => {
    const page = await signedIn();
    await openTab(page, "Team");
    await poll(() => row(page, "Uma Reyes").textContent()).toContain("Invited");
    expect(await row(page, "Demo User").textContent()).toContain("[You]");
    expect(await row(page, "Rita Ortega").textContent()).toContain("101");
    await poll(() => row(page, "Kai Nakamura").getByRole("button", { name: "Role of Kai Nakamura" }).textContent()).toContain("Front desk");
    await shot(page, SHOTS, "team-light");
    await row(page, "Uma Reyes").getByRole("button", { name: "Teammate actions" }).click();
    await poll(() => page.getByRole("menuitem").allTextContents()).toEqual(["Resend invite", "Transfer ownership", "Cancel invite"]);
    await shot(page, SHOTS, "team-actions-light");
    await page.keyboard.press("Escape");
    await poll(() => page.getByRole("menuitem").count()).toBe(0);
    await row(page, "Ola Bakare").getByRole("button", { name: "Teammate actions" }).click();
    await page.getByRole("menuitem", { name: "Transfer ownership" }).click();
    await poll(() => toast(page).textContent()).toBe("Ownership transferred");
    // Now an admin: Ola, the owner, has no menu left for this user.
    await poll(() => row(page, "Ola Bakare").getByRole("button", { name: "Teammate actions" }).count()).toBe(0);
  });

  it("roles off: Admin/Member menus, a failed promote restores the menu, and no roles are read", async () => {
    flags().enable_roles = false;
    const page = await signedIn();
    await openTab(page, "Team");
    const sam = page.getByRole("button", { name: "Permission of Sam Teammate" });
    await poll(() => sam.textContent()).toContain("Member");
    await world.control("POST", "/__control/fail", { operation: "promoteUser", status: 403, times: 1 });
    await sam.click();
    await page.getByRole("menuitem", { name: "Admin" }).click();
    await poll(() => toast(page).textContent()).toBe("Forbidden - Admin access required, or cannot promote yourself");
    await poll(() => sam.textContent()).toContain("Member");
    await sam.click();
    await page.getByRole("menuitem", { name: "Admin" }).click();
    await poll(() => toast(page).textContent()).toBe("Permission updated");
    await poll(() => sam.textContent()).toContain("Admin");
    expect(await world.requests("listRoles")).toHaveLength(0);
    await shot(page, SHOTS, "team-roles-off-light");
  });

  it("the teammate dialog checks the extension and saves it", async () => {
    const page = await signedIn();
    await openTab(page, "Team");
    // The name opens it; clicks in the role and action cells do not.
    await row(page, "Ola Bakare").getByText("ola@quillmere.test").click();
    const dialog = page.getByRole("dialog", { name: "Teammate" });
    const input = dialog.getByRole("textbox", { name: "Extension" });
    const hint = dialog.locator("[data-extension-hint]");
    expect(await input.getAttribute("placeholder")).toBe("e.g. 103");
    await poll(() => hint.textContent()).toBe("Callers can't dial Ola yet. 103 is the next free number.");
    for (const [text, message] of [
      ["1", "2 to 6 digits."],
      ["12a", "Digits only."],
      ["101", "101 is Rita Ortega's. Pick another, or change Rita Ortega's first."],
      ["10", "Callers dial 10 to reach Ola."],
    ]) {
      await input.fill(text!);
      await poll(() => hint.textContent()).toBe(message);
    }
    await shot(page, SHOTS, "teammate-dialog-light");
    await dialog.getByRole("button", { name: "Save" }).click();
    await poll(() => toast(page).textContent()).toBe("Ola is on 10");
    await poll(() => row(page, "Ola Bakare").textContent()).toContain("10");
  });
});

describe("an admin who is not the owner", () => {
  it("sees Admin/Member menus only for members, plain labels for admins and the owner, and no transfer", async () => {
    flags().enable_roles = false;
    const demo = world.fixtures.teamUsers.find((u: { user_id: string }) => u.user_id === "usr_demo");
    const ola = world.fixtures.teamUsers.find((u: { user_id: string }) => u.user_id === "usr_ola");
    const profile = world.fixtures.profile;
    const before = { ...profile };
    demo.role = "admin";
    ola.role = "owner";
    Object.assign(profile, { is_owner: false, is_team_creator: false, is_admin: true });
    try {
      const page = await signedIn();
      await openTab(page, "Team");
      await poll(() => page.getByRole("button", { name: "Permission of Sam Teammate" }).count()).toBe(1);
      for (const name of ["Ola Bakare", "Uma Reyes", "Demo User"]) expect(await page.getByRole("button", { name: `Permission of ${name}` }).count()).toBe(0);
      await poll(() => row(page, "Uma Reyes").textContent()).toContain("Admin");
      // The owner has no actions for an admin; a pending admin can be resent or cancelled.
      expect(await row(page, "Ola Bakare").getByRole("button", { name: "Teammate actions" }).count()).toBe(0);
      await row(page, "Uma Reyes").getByRole("button", { name: "Teammate actions" }).click();
      await poll(() => page.getByRole("menuitem").allTextContents()).toEqual(["Resend invite", "Cancel invite"]);
      await shot(page, SHOTS, "team-admin-light");
    } finally {
      Object.assign(profile, before);
    }
  });
});

describe("dark", () => {
  it("pictures of the team screens", async () => {
    const page = await signedIn({ dark: true });
    await openTab(page, "Team");
    await poll(() => row(page, "Uma Reyes").count()).toBe(1);
    await shot(page, SHOTS, "team-dark");
    await row(page, "Kai Nakamura").getByRole("button", { name: "Role of Kai Nakamura" }).click();
    await page.getByRole("menuitem", { name: /Manage roles/ }).waitFor();
    await shot(page, SHOTS, "team-role-menu-dark");
    await page.keyboard.press("Escape");
    await poll(() => page.getByRole("menuitem").count()).toBe(0);
    await row(page, "Ola Bakare").getByText("ola@quillmere.test").click();
    await page.getByRole("dialog", { name: "Teammate" }).waitFor();
    await shot(page, SHOTS, "teammate-dialog-dark");
    await page.keyboard.press("Escape");
    await page.getByRole("dialog", { name: "Teammate" }).waitFor({ state: "detached" });
    await page.getByRole("button", { name: "Invite", exact: true }).click();
    await page.getByRole("dialog", { name: "Invite teammates" }).getByRole("textbox", { name: "Email 1" }).fill("new@x.test");
    await poll(() => page.locator("[data-seat-line]").textContent()).toContain("Adds 1 seat");
    await shot(page, SHOTS, "invite-dark");
    await page.keyboard.press("Escape");
    await page.getByRole("navigation", { name: "Settings" }).getByRole("button", { name: "Member groups", exact: true }).click();
    await poll(() => row(page, "Sales").count()).toBe(1);
    await shot(page, SHOTS, "groups-dark");
    await row(page, "Sales").click();
    await page.getByRole("dialog", { name: "Edit member group" }).waitFor();
    await shot(page, SHOTS, "group-dialog-dark");
    await page.keyboard.press("Escape");
    await page.getByRole("navigation", { name: "Settings" }).getByRole("button", { name: "Roles", exact: true }).click();
    await poll(() => row(page, "Front desk").count()).toBe(1);
    await shot(page, SHOTS, "roles-dark");
    await row(page, "Front desk").click();
    await page.getByRole("switch", { name: "See analytics" }).waitFor();
    await shot(page, SHOTS, "role-page-dark");
  });
});

describe("Invitations", () => {
  it("one preview per pause, a late answer for an older list ignored, then invites and re-reads the members", async () => {
    const page = await signedIn();
    await openTab(page, "Team");
    await page.getByRole("button", { name: "Invite", exact: true }).click();
    const dialog = page.getByRole("dialog", { name: "Invite teammates" });
    const first = dialog.getByRole("textbox", { name: "Email 1" });
    await world.control("POST", "/__control/hold", { operation: "previewInvites", times: 1 });
    await first.pressSequentially("sam@quillmere.test", { delay: 20 });
    await poll(async () => (await world.control("GET", "/__control/held")).held.length).toBe(1);
    expect(await world.requests("previewInvites")).toHaveLength(1);
    // A new list while the first preview is held: its answer must not count.
    await dialog.getByRole("button", { name: "Add another" }).click();
    await dialog.getByRole("textbox", { name: "Email 2" }).fill("new.person@x.test");
    await poll(() => dialog.locator("[data-seat-line]").textContent()).toContain("Adds 1 seat (1 included in your plan)");
    await world.control("POST", "/__control/release");
    await poll(async () => (await world.requests("previewInvites")).filter((r) => r.status !== null).length).toBe(2);
    expect(await dialog.locator("[data-seat-line]").textContent()).toContain("Adds 1 seat");
    expect(await dialog.getByText("Already on your team").count()).toBe(1);
    await dialog.getByRole("button", { name: "Add another" }).click();
    await dialog.getByRole("textbox", { name: "Email 3" }).fill("new.person@x.test");
    await poll(() => dialog.getByText("Entered twice").count()).toBe(1);
    await shot(page, SHOTS, "invite-light");
    await poll(() => dialog.getByRole("button", { name: /^Invite/ }).isEnabled()).toBe(true);
    await dialog.getByRole("button", { name: /^Invite/ }).click();
    await poll(() => toast(page).textContent()).toBe("Invited 1 teammate · 2 skipped");
    await poll(() => row(page, "new.person@x.test").textContent()).toContain("Invited");
  });
});

describe("Invitations that cannot be priced", () => {
  it("a failed preview says so with Try again, never No new seats, and Invite stays off until it is priced", async () => {
    const page = await signedIn();
    await openTab(page, "Team");
    await page.getByRole("button", { name: "Invite", exact: true }).click();
    const dialog = page.getByRole("dialog", { name: "Invite teammates" });
    await world.control("POST", "/__control/fail", { operation: "previewInvites", status: 500, times: 1 });
    await dialog.getByRole("textbox", { name: "Email 1" }).fill("new.person@x.test");
    const failed = dialog.getByRole("alert").filter({ hasText: "Could not price these invitations" });
    await failed.waitFor();
    expect(await dialog.getByText("No new seats").count()).toBe(0);
    expect(await dialog.getByRole("button", { name: /^Invite/ }).isDisabled()).toBe(true);
    await shot(page, SHOTS, "invite-unpriced");
    await failed.getByRole("button", { name: "Try again" }).click();
    await poll(() => dialog.locator("[data-seat-line]").textContent()).toContain("Adds 1 seat");
    await poll(() => dialog.getByRole("button", { name: /^Invite/ }).isEnabled()).toBe(true);
    expect(await world.requests("previewInvites")).toHaveLength(2);
  });
});

describe("Member groups", () => {
  it("creates a group with members and deletes one", async () => {
    const page = await signedIn();
    await openTab(page, "Member groups");
    await poll(() => row(page, "Sales").textContent()).toContain("3 members");
    await shot(page, SHOTS, "groups-light");
    await page.getByRole("button", { name: "Add group" }).click();
    const dialog = page.getByRole("dialog", { name: "New member group" });
    await poll(() => page.evaluate(() => document.activeElement?.getAttribute("placeholder"))).toBe("e.g. Support team");
    await dialog.getByRole("textbox").first().fill("Support");
    await dialog.getByRole("checkbox", { name: "Kai Nakamura" }).click();
    await dialog.getByRole("checkbox", { name: "Rita Ortega" }).click();
    await poll(() => dialog.getByText("Members (2)").count()).toBe(1);
    await shot(page, SHOTS, "group-dialog-light");
    await dialog.getByRole("button", { name: "Create group" }).click();
    await poll(() => toast(page).textContent()).toBe("Group created");
    await poll(() => row(page, "Support").textContent()).toContain("2 members");
    await row(page, "Night shift").getByRole("button", { name: "Group actions" }).click();
    await page.getByRole("menuitem", { name: "Delete group" }).click();
    await poll(() => toast(page).textContent()).toBe("Group deleted");
    await poll(() => row(page, "Night shift").count()).toBe(0);
  });
});

describe("Roles", () => {
  it("a switch keeps a permission another admin changed meanwhile", async () => {
    const page = await signedIn();
    await openTab(page, "Roles");
    await poll(() => row(page, "Front desk").count()).toBe(1);
    await shot(page, SHOTS, "roles-light");
    await row(page, "Front desk").click();
    const analytics = page.getByRole("switch", { name: "See analytics" });
    await analytics.waitFor();
    await shot(page, SHOTS, "role-page-light");
    // Another admin switches recordings on after this page read the role.
    await fetch(`${world.service.url}/teams/roles/cr_front_desk`, {
      method: "PUT",
      headers: { "Content-Type": "application/json", Authorization: `Bearer ${await adminToken()}` },
      body: JSON.stringify({ name: "Front desk", description: "Answers the main lines.", permissions: ["see_all_numbers", "edit_call_flows", "play_recordings"] }),
    });
    await analytics.click();
    await poll(async () => (await world.requests("replaceRole")).filter((r) => r.status === 200).length).toBe(2);
    const sent = (await world.requests("replaceRole")).at(-1)!.body.permissions;
    expect([...sent].sort()).toEqual(["edit_call_flows", "play_recordings", "see_all_numbers", "view_team_analytics"]);
  });

  it("adding three teammates with the second failing keeps the popup open with the rest ticked", async () => {
    const page = await signedIn();
    await openTab(page, "Roles");
    await page.getByRole("button", { name: "New role" }).click();
    const dialog = page.getByRole("dialog", { name: "New role" });
    await dialog.getByRole("textbox").first().fill("Sales");
    await shot(page, SHOTS, "role-new-light");
    await dialog.getByRole("button", { name: "Create role" }).click();
    const add = page.getByRole("button", { name: "+ Add teammates" });
    await add.click();
    const popup = page.getByRole("dialog", { name: "Add teammates to Sales" });
    for (const name of ["Kai Nakamura", "Rita Ortega", "Sam Teammate"]) await popup.getByRole("checkbox", { name }).click();
    await shot(page, SHOTS, "role-add-light");
    await world.control("POST", "/__control/fail", { operation: "assignRole", status: 500, after: 1, times: 1 });
    await popup.getByRole("button", { name: "Add 3" }).click();
    await poll(() => toast(page).textContent()).toBe("Kai Nakamura has Sales now. Internal server error");
    expect(await popup.isVisible()).toBe(true);
    await poll(() => popup.getByRole("button", { name: "Add 2" }).count()).toBe(1);
    expect(await popup.getByRole("checkbox", { name: "Kai Nakamura" }).count()).toBe(0);
    await popup.getByRole("button", { name: "Add 2" }).click();
    await poll(() => toast(page).textContent()).toBe("2 teammates have Sales now");
  });
});

async function adminToken() {
  const answer = await fetch(`${world.service.url}/auth/login-with-password`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ email: "demo@quillmere.test", password: "demo-password" }),
  }).then((r) => r.json());
  return answer.data.token as string;
}
