// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { startFakeService, type FakeService } from "./server.mjs";

let service: FakeService;
let token: string;

async function call(method: string, path: string, body?: unknown, bearer = token) {
  const headers: Record<string, string> = { Authorization: `Bearer ${bearer}` };
  if (body !== undefined) headers["Content-Type"] = "application/json";
  const res = await fetch(service.url + path, { method, headers, body: body === undefined ? undefined : JSON.stringify(body) });
  return { status: res.status, body: await res.json() };
}

async function signIn(clientType = "web") {
  const res = await fetch(`${service.url}/auth/login-with-password`, {
    method: "POST",
    headers: { "Content-Type": "application/json", "User-Agent": "Agent/1.0 Firefox/128.0" },
    body: JSON.stringify({ email: "demo@quillmere.test", password: "demo-password", client_type: clientType, app_version: "0.3.62" }),
  });
  return (await res.json()).data.token as string;
}

const claims = (t: string) => JSON.parse(Buffer.from(t.split(".")[1]!, "base64url").toString());
const control = (method: string, path: string, body?: unknown) =>
  fetch(`${service.url}/__control/${path}`, { method, headers: { "Content-Type": "application/json" }, body: body === undefined ? undefined : JSON.stringify(body) }).then((r) => r.json());

beforeEach(async () => {
  service = await startFakeService({ port: 0 });
  token = await signIn();
});
afterEach(() => service.close());

describe("sessions", () => {
  it("mints a three-part token naming the user and a session recorded with the client", async () => {
    expect(token.split(".")).toHaveLength(3);
    const { sub, session_id } = claims(token);
    expect(sub).toBe("usr_demo");
    const { sessions } = await control("GET", "team/sessions");
    expect(sessions.find((s: { id: string }) => s.id === session_id)).toMatchObject({ client_type: "web", app_version: "0.3.62", user_agent: "Agent/1.0 Firefox/128.0" });
    expect(sessions.map((s: { id: string }) => s.id)).toEqual(expect.arrayContaining(["ses_windows", "ses_iphone", "ses_firefox", "ses_script", "ses_expired"]));
  });

  it("revokes: the other token stops working, an unknown or revoked id is 404", async () => {
    const other = await signIn("windows");
    const otherId = claims(other).session_id;
    expect((await call("GET", "/users/profile", undefined, other)).status).toBe(200);
    expect((await call("DELETE", `/auth/sessions/${otherId}`)).status).toBe(200);
    expect((await call("GET", "/users/profile", undefined, other)).status).toBe(401);
    expect((await call("DELETE", `/auth/sessions/${otherId}`)).status).toBe(404);
    expect((await call("DELETE", "/auth/sessions/ses_nobody")).status).toBe(404);
  });
});

describe("profile update checks", () => {
  const png = `data:image/png;base64,${Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0]).toString("base64")}`;
  it.each<[string, Record<string, unknown>, number]>([
    ["a bad e-mail", { email: "who@nowhere" }, 400],
    ["a fallback number not in E.164", { fallback_number: "555 0100" }, 400],
    ["a photo that is no PNG", { profile_photo: `data:image/png;base64,${Buffer.from("hello").toString("base64")}` }, 400],
    ["a PNG photo", { profile_photo: png }, 200],
    ["removing the photo", { profile_photo: "" }, 200],
    ["a cleared fallback number", { fallback_number: null }, 200],
    ["a name", { full_name: "Dee Mo" }, 200],
  ])("%s → %i", async (_name, body, status) => {
    expect((await call("PATCH", "/users/profile", body)).status).toBe(status);
  });
});

describe("members", () => {
  it.each<[string, string, string, unknown, number]>([
    ["promote self", "POST", "/teams/users/usr_demo/promote", undefined, 403],
    ["promote an unknown member", "POST", "/teams/users/usr_nobody/promote", undefined, 404],
    ["promote an admin", "POST", "/teams/users/usr_ola/promote", undefined, 404],
    ["demote a member", "POST", "/teams/users/usr_sam/demote", undefined, 404],
    ["remove self", "DELETE", "/teams/users/usr_demo", undefined, 403],
    ["a taken extension", "PUT", "/teams/users/usr_sam/extension", { extension: "101" }, 400],
    ["a one-digit extension", "PUT", "/teams/users/usr_sam/extension", { extension: "1" }, 400],
    ["resend to a joined member", "POST", "/teams/users/usr_sam/resend-invite", undefined, 404],
    ["resend to a pending invite", "POST", "/teams/users/usr_pia/resend-invite", undefined, 200],
  ])("%s → %i", async (_name, method, path, body, status) => {
    expect((await call(method, path, body)).status).toBe(status);
  });

  it("transfers ownership: the profile is no longer the owner's", async () => {
    expect((await call("POST", "/teams/users/usr_ola/transfer-ownership")).status).toBe(200);
    const profile = await call("GET", "/users/profile");
    expect(profile.body.data).toMatchObject({ is_owner: false, is_admin: true });
    const users = (await call("GET", "/teams/users")).body.data;
    expect(users.find((u: { user_id: string }) => u.user_id === "usr_ola").role).toBe("owner");
    expect(users.find((u: { user_id: string }) => u.user_id === "usr_demo").role).toBe("admin");
  });

  it("previews invitations and invites the valid addresses as pending members", async () => {
    const emails = ["new@x.test", "sam@quillmere.test", "pia@quillmere.test", "taken@elsewhere.test", "nope", "NEW@x.test", "two@x.test"];
    const preview = (await call("POST", "/teams/invite/preview", { emails })).body.data;
    expect(preview.results.map((r: { status: string }) => r.status)).toEqual(["valid", "already_member", "already_invited", "email_taken", "invalid_email", "duplicate", "valid"]);
    expect(preview.seats).toEqual({ new_seats: 2, included_seats: 1, monthly_amount: "15.00", due_today_amount: "7.50", next_billing_date: "2027-01-01" });
    await control("POST", "team/seats", { seats: null });
    expect((await call("POST", "/teams/invite/preview", { emails: ["a@b.test"] })).body.data.seats).toMatchObject({ due_today_amount: "0.00", next_billing_date: null });
    const sent = (await call("POST", "/teams/invite-user", { emails })).body.data;
    expect(sent).toEqual({ invited: 2, emails: ["new@x.test", "two@x.test"] });
    const users = (await call("GET", "/teams/users")).body.data;
    expect(users.find((u: { email: string }) => u.email === "new@x.test")).toMatchObject({ email_verified: false, role: "member" });
  });

  it("keeps member groups: a blank name is refused, reset restores", async () => {
    expect((await call("POST", "/teams/member-groups", { name: "  ", emoji: null, member_user_ids: [] })).status).toBe(400);
    const made = await call("POST", "/teams/member-groups", { name: " Support ", emoji: "🛟", member_user_ids: ["usr_sam"] });
    expect(made.body.data).toMatchObject({ name: "Support", emoji: "🛟", member_user_ids: ["usr_sam"] });
    expect((await call("DELETE", "/teams/member-groups/mg_sales")).status).toBe(200);
    await control("POST", "reset");
    token = await signIn();
    const names = (await call("GET", "/teams/member-groups")).body.data.groups.map((g: { name: string }) => g.name);
    expect(names).toEqual(["Sales", "Night shift"]);
  });
});

describe("roles", () => {
  it("lists the four built-ins and Front desk with its three holders", async () => {
    const data = (await call("GET", "/teams/roles")).body.data;
    expect(data.roles.map((r: { name: string }) => r.name)).toEqual(["Owner", "Admin", "Supervisor", "Member", "Front desk"]);
    expect(data.roles[4].user_ids).toEqual(["usr_sam", "usr_kai", "usr_lee"]);
    expect(data.customizable).toHaveLength(6);
  });

  it.each<[string, Record<string, unknown>]>([
    ["a blank name", { name: " ", permissions: [] }],
    ["a name over 40 characters", { name: "x".repeat(41), permissions: [] }],
    ["a permission a custom role can't hold", { name: "Helpers", permissions: ["manage_members"] }],
    ["a taken name", { name: "front desk", permissions: [] }],
  ])("refuses %s", async (_name, body) => {
    expect((await call("POST", "/teams/roles", body)).status).toBe(400);
  });

  it("deleting a role turns its holders into members; assigning follows the table", async () => {
    expect((await call("PUT", "/teams/users/usr_rita/role", { role: "member", custom_role_id: "cr_front_desk" })).status).toBe(200);
    expect((await call("PUT", "/teams/users/usr_demo/role", { role: "member", custom_role_id: null })).status).toBe(403);
    expect((await call("PUT", "/teams/users/usr_rita/role", { role: "owner", custom_role_id: null })).status).toBe(400);
    expect((await call("PUT", "/teams/users/usr_rita/role", { role: "admin", custom_role_id: "cr_front_desk" })).status).toBe(400);
    expect((await call("DELETE", "/teams/roles/cr_front_desk")).status).toBe(200);
    const member = (await call("GET", "/teams/roles")).body.data.roles.find((r: { name: string }) => r.name === "Member");
    expect(member.user_ids).toEqual(expect.arrayContaining(["usr_sam", "usr_kai", "usr_lee", "usr_rita"]));
  });
});
