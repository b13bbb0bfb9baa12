// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { startFakeService, type FakeService } from "./server.mjs";
import { WebSocket } from "./ws-client.mjs";

let service: FakeService;

beforeEach(async () => {
  service = await startFakeService({ port: 0 });
});

afterEach(async () => {
  await service.close();
});

async function call(method: string, path: string, body?: unknown, token?: string) {
  const headers: Record<string, string> = {};
  if (body !== undefined) headers["Content-Type"] = "application/json";
  if (token) headers.Authorization = `Bearer ${token}`;
  const response = await fetch(service.url + path, { method, headers, body: body === undefined ? undefined : JSON.stringify(body) });
  return { status: response.status, json: (await response.json()) as any };
}

const signIn = async (email: string, password: string) => (await call("POST", "/auth/login-with-password", { email, password })).json.data?.token as string;
const mail = async (email: string) => (await call("GET", `/__control/accounts/mail?email=${encodeURIComponent(email)}`)).json.mail as any[];

describe("signing up", () => {
  it("registers, mails a code, refuses sign-in until the code is taken, then signs in", async () => {
    expect((await call("POST", "/auth/register", { email: "Fresh@Quillmere.test", password: "long-enough" })).status).toBe(200);
    expect((await call("POST", "/auth/register", { email: "fresh@quillmere.test", password: "long-enough" })).status).toBe(409);
    const refused = await call("POST", "/auth/login-with-password", { email: "fresh@quillmere.test", password: "long-enough" });
    expect(refused.status).toBe(400);
    expect(refused.json.errors[0].detail).toBe("Please verify your email before signing in");

    const [letter] = await mail("fresh@quillmere.test");
    expect(letter).toMatchObject({ kind: "registration_code", code: expect.stringMatching(/^\d{6}$/) });
    expect((await call("POST", "/auth/verify-account", { email: "fresh@quillmere.test", code: "000000" })).status).toBe(400);
    expect((await call("POST", "/auth/verify-account", { email: "fresh@quillmere.test", code: letter.code })).status).toBe(200);
    expect(await signIn("fresh@quillmere.test", "long-enough")).toEqual(expect.any(String));
  });

  it.each([
    ["a malformed address", { email: "nobody", password: "long-enough" }],
    ["a short password", { email: "short@quillmere.test", password: "short" }],
    ["nothing", undefined],
  ])("refuses %s with 400", async (_name, body) => {
    expect((await call("POST", "/auth/register", body)).status).toBe(400);
  });

  it("answers a resend inside the wait with the seconds left, and sends once the wait is set shorter", async () => {
    await call("POST", "/auth/register", { email: "wait@quillmere.test", password: "long-enough" });
    const early = await call("POST", "/auth/resend-code", { email: "wait@quillmere.test", code_type: "Registration" });
    expect(early.json.data).toEqual({ sent: false, resend_available_in: expect.any(Number) });
    expect(early.json.data.resend_available_in).toBeGreaterThan(55);
    await call("POST", "/__control/accounts/resend", { seconds: 30 });
    const sent = await call("POST", "/auth/resend-code", { email: "wait@quillmere.test", code_type: "Registration" });
    expect(sent.json.data).toEqual({ sent: true, resend_available_in: 30 });
    expect(await mail("wait@quillmere.test")).toHaveLength(2);
    expect((await call("POST", "/auth/resend-code", { email: "ghost@quillmere.test", code_type: "Registration" })).status).toBe(404);
  });
});

describe("password reset", () => {
  it("answers any address alike, mails a one-use link to known ones only", async () => {
    expect((await call("POST", "/auth/reset-password", { email: "ghost@quillmere.test" })).json).toEqual({ success: true, data: { sent: true } });
    expect(await mail("ghost@quillmere.test")).toEqual([]);
    await call("POST", "/auth/reset-password", { email: "new@quillmere.test" });
    const [letter] = await mail("new@quillmere.test");
    expect(letter.link).toBe(`/reset-password?token=${letter.token}`);

    expect((await call("GET", `/auth/reset-info?token=${letter.token}`)).json.data).toEqual({ email: "new@quillmere.test" });
    expect((await call("POST", "/auth/reset-password/confirm", { token: letter.token, new_password: "brand-new-pass" })).status).toBe(200);
    expect((await call("GET", `/auth/reset-info?token=${letter.token}`)).status).toBe(401);
    expect((await call("POST", "/auth/reset-password/confirm", { token: letter.token, new_password: "again-and-again" })).status).toBe(401);
    expect(await signIn("new@quillmere.test", "brand-new-pass")).toEqual(expect.any(String));
    expect((await call("GET", "/auth/reset-info?token=made-up")).status).toBe(401);
  });
});

describe("joining a team", () => {
  it.each([
    ["invite-valid", 200, { state: "valid", email: "joiner@quillmere.test", team_name: "Demo Team" }],
    ["invite-joined", 200, { state: "already_joined", email: "ada.member@quillmere.test" }],
    ["invite-expired", 200, { state: "expired", email: "late@quillmere.test" }],
    ["made-up", 404, undefined],
  ])("looks up %s", async (token, status, data) => {
    const answer = await call("GET", `/auth/join-info?token=${token}`);
    expect(answer.status).toBe(status);
    if (data) expect(answer.json.data).toMatchObject(data);
  });

  it("sets the password of a new member of the demo team, once", async () => {
    const join = { email: "joiner@quillmere.test", code: "invite-valid", new_password: "joiner-password" };
    expect((await call("POST", "/auth/set-password", { ...join, code: "wrong" })).status).toBe(400);
    expect((await call("POST", "/auth/set-password", join)).status).toBe(200);
    expect((await call("GET", "/auth/join-info?token=invite-valid")).json.data.state).toBe("already_joined");
    expect((await call("POST", "/auth/set-password", join)).status).toBe(400);
    const token = await signIn("joiner@quillmere.test", "joiner-password");
    // A member may not write the owner's onboarding profile; the profile update is theirs.
    expect((await call("POST", "/auth/onboarding/profile", { full_name: "Jo Iner" }, token)).status).toBe(403);
    expect((await call("PATCH", "/users/profile", { full_name: "Jo Iner" }, token)).json.data).toMatchObject({ full_name: "Jo Iner", is_admin: false });
    expect((await call("GET", "/users/profile", undefined, token)).json.data.full_name).toBe("Jo Iner");
    expect((await call("GET", "/auth/onboarding-status", undefined, token)).json.data.onboarding_completed).toBe(true);
  });
});

describe("onboarding status", () => {
  it("walks the new owner's status through each step", async () => {
    const token = await signIn("new@quillmere.test", "new-password");
    const status = async () => (await call("GET", "/auth/onboarding-status", undefined, token)).json.data;
    expect(await status()).toMatchObject({ usage_type: null, phone_verification_required: true, phone_verified: false, documents: "not_asked", owed_a_number: true, onboarding_completed: false });

    expect((await call("POST", "/auth/set-usage-type", { usage_type: "rocket" }, token)).status).toBe(400);
    await call("POST", "/auth/set-usage-type", { usage_type: "business" }, token);
    await call("POST", "/auth/onboarding/profile", { full_name: "Nia New", company_country: "GB", company_name: "New Co", company_description: null }, token);
    expect(await status()).toMatchObject({ usage_type: "business", country: "GB", documents: "owed" });

    expect((await call("POST", "/auth/send-phone-code", { phone_number: "07700 900123" }, token)).status).toBe(400);
    expect((await call("POST", "/auth/send-phone-code", { phone_number: "+447700900123" }, token)).json.data).toEqual({ sent: true, resend_available_in: 60 });
    expect((await call("POST", "/auth/send-phone-code", { phone_number: "+447700900123" }, token)).json.data.sent).toBe(false);
    const phone = (await mail("new@quillmere.test")).find((m) => m.kind === "phone_code");
    expect(phone.phone_number).toBe("+447700900123");
    expect((await call("POST", "/auth/verify-phone", { code: "000000" }, token)).status).toBe(400);
    await call("POST", "/auth/verify-phone", { code: phone.code }, token);

    await call("PUT", "/teams/compliance/facts", [{ field: "rep_email", value: "nia@new.test" }], token);
    expect((await call("POST", "/teams/compliance/submit/GB/local", undefined, token)).status).toBe(200);
    expect(await status()).toMatchObject({ phone_verified: true, documents: "in_review", onboarding_completed: false });
    await call("POST", "/__control/accounts/status", { email: "new@quillmere.test", documents: "approved" });
    await call("POST", "/phone-numbers/pool/purchase", { id: "off_gb_1" }, token);
    expect(await status()).toMatchObject({ documents: "approved", owed_a_number: false, onboarding_completed: true });
  });

  it("gives another country's owner no documents to send", async () => {
    const token = await signIn("new@quillmere.test", "new-password");
    await call("POST", "/auth/onboarding/profile", { full_name: "Nia New", company_country: "KE" }, token);
    expect((await call("GET", "/auth/onboarding-status", undefined, token)).json.data).toMatchObject({ country: "KE", documents: "not_asked" });
  });

  it("keeps the demo onboarded with the demo team's documents", async () => {
    const token = await signIn("demo@quillmere.test", "demo-password");
    expect((await call("GET", "/auth/onboarding-status", undefined, token)).json.data).toMatchObject({ onboarding_completed: true, documents: "waived", country: "GB" });
  });
});

describe("tokens name their account", () => {
  async function firstSync(token: string) {
    const ws = new WebSocket(`${service.url.replace("http", "ws")}/ws`);
    const messages: any[] = [];
    ws.onmessage = (event) => messages.push(JSON.parse(String(event.data)));
    await new Promise<void>((resolve) => {
      ws.onopen = () => resolve();
    });
    ws.send(JSON.stringify({ type: "authenticate", token }));
    await expect.poll(() => messages.some((m) => m.type === "authenticate")).toBe(true);
    ws.send(JSON.stringify({ type: "history_sync_poll", cursor: null }));
    await expect.poll(() => messages.some((m) => m.type === "history_sync_frame")).toBe(true);
    ws.close();
    return { userId: messages.find((m) => m.type === "authenticate").data.user_id, changes: messages.find((m) => m.type === "history_sync_frame").changes as any[] };
  }

  it("gives another account its own user id, profile and a first sync of its own rows only", async () => {
    const token = await signIn("new@quillmere.test", "new-password");
    await call("POST", "/phone-numbers/pool/purchase", { id: "off_gb_1" }, token);
    const { userId, changes } = await firstSync(token);
    expect(userId).toBe("usr_new");
    expect(changes.map((c) => `${c.entity}:${c.entity_id}`)).toEqual(["profile:usr_new", "team_user:usr_new", "phone_number:pn_bought_off_gb_1"]);
    expect((await call("GET", "/users/profile", undefined, token)).json.data).toMatchObject({ id: "usr_new", is_owner: true });
  });

  it("keeps another account's purchase and compliance submission out of the demo's numbers and documents", async () => {
    const live = async (token: string) => {
      const ws = new WebSocket(`${service.url.replace("http", "ws")}/ws`);
      const messages: any[] = [];
      ws.onmessage = (event) => messages.push(JSON.parse(String(event.data)));
      await new Promise<void>((resolve) => {
        ws.onopen = () => resolve();
      });
      ws.send(JSON.stringify({ type: "authenticate", token }));
      await expect.poll(() => messages.some((m) => m.type === "authenticate")).toBe(true);
      const synced = (entity: string) => messages.filter((m) => m.type === "history_sync_frame").flatMap((m) => m.changes).filter((c: any) => c.entity === entity);
      return { synced, close: () => ws.close() };
    };
    const demoToken = await signIn("demo@quillmere.test", "demo-password");
    const newToken = await signIn("new@quillmere.test", "new-password");
    const [demoPage, newPage] = [await live(demoToken), await live(newToken)];
    const documents = async () => (await call("GET", "/auth/onboarding-status", undefined, demoToken)).json.data.documents;
    try {
      expect((await call("POST", "/phone-numbers/pool/purchase", { id: "off_gb_1" }, newToken)).status).toBe(200);
      await call("PUT", "/teams/compliance/facts", [{ field: "rep_email", value: "nia@new.test" }], newToken);
      expect((await call("POST", "/teams/compliance/submit/GB/local", undefined, newToken)).status).toBe(200);
      await expect.poll(() => newPage.synced("phone_number").map((c: any) => [c.entity_id, c.payload.team_id])).toEqual([["pn_bought_off_gb_1", "team_new"]]);
      expect(await documents()).toBe("waived");
      expect((await call("GET", "/auth/onboarding-status", undefined, newToken)).json.data.documents).toBe("in_review");

      // The demo's own purchase and submission still reach the demo.
      expect((await call("POST", "/phone-numbers/pool/purchase", { id: "off_us_1" }, demoToken)).status).toBe(200);
      await call("PUT", "/teams/compliance/facts", [{ field: "rep_email", value: "ops@quill.test" }], demoToken);
      await call("POST", "/teams/compliance/submit/GB/local", undefined, demoToken);
      await expect.poll(() => demoPage.synced("verification").map((c: any) => c.payload.documents)).toEqual(["in_review"]);
      expect(demoPage.synced("phone_number").map((c: any) => [c.entity_id, c.payload.team_id])).toEqual([["pn_bought_off_us_1", "team_demo"]]);
      // A member of the demo team buys for the demo team.
      const memberToken = await signIn("ada.member@quillmere.test", "member-password");
      expect((await call("POST", "/phone-numbers/pool/purchase", { id: "off_us_2" }, memberToken)).status).toBe(200);
      await expect.poll(() => demoPage.synced("phone_number").map((c: any) => [c.entity_id, c.payload.team_id])).toContainEqual(["pn_bought_off_us_2", "team_demo"]);
      const demoNumbers = (await firstSync(demoToken)).changes.filter((c) => c.entity === "phone_number").map((c) => c.entity_id);
      expect(demoNumbers).toEqual(expect.arrayContaining(["pn_bought_off_us_1", "pn_bought_off_us_2"]));
      expect(demoNumbers).not.toContain("pn_bought_off_gb_1");
    } finally {
      demoPage.close();
      newPage.close();
    }
  });

  it("keeps the demo's first sync and profile", async () => {
    const token = await signIn("demo@quillmere.test", "demo-password");
    const { userId, changes } = await firstSync(token);
    expect(userId).toBe("usr_demo");
    expect(changes.length).toBeGreaterThan(20);
    expect((await call("GET", "/users/profile", undefined, token)).json.data.id).toBe("usr_demo");
  });

  it("adds a fresh owner through the control API", async () => {
    const added = await call("POST", "/__control/accounts", { email: "owner2@quillmere.test", password: "owner2-password" });
    expect(added.json.status).toMatchObject({ usage_type: null, onboarding_completed: false });
    expect((await call("POST", "/__control/accounts", { email: "owner2@quillmere.test", password: "x" })).status).toBe(409);
    const token = await signIn("owner2@quillmere.test", "owner2-password");
    expect((await firstSync(token)).userId).toBe(added.json.user.id);
  });

  it("forgets every account's changes on reset", async () => {
    await call("POST", "/auth/register", { email: "gone@quillmere.test", password: "long-enough" });
    await call("POST", "/__control/reset");
    expect((await call("POST", "/auth/register", { email: "gone@quillmere.test", password: "long-enough" })).status).toBe(200);
    expect(await mail("gone@quillmere.test")).toHaveLength(1);
  });
});
