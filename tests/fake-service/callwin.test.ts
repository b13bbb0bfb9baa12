import { describe, expect, it } from "vitest";
import { createCallWindowArea } from "./callwin.mjs";

const route = { errors: {} };

function area() {
  const pushed: any[] = [];
  const fixtures: any = {
    account: { user: { id: "usr_demo", is_admin: true, is_owner: true, role: "owner" } },
    profile: { id: "usr_demo", is_admin: true, is_owner: true },
    ringContexts: { queue: { caller_name: "", caller_number: "+442071234567", queue: { emoji: "🎧", name: "Support queue" } } },
  };
  let t = Date.parse("2026-01-01T00:00:00Z");
  const built = createCallWindowArea({ fixtures, push: (m) => pushed.push(m), now: () => new Date((t += 1000)) });
  return { ...built, fixtures, pushed };
}

describe("the call window's stand-in area", () => {
  it("stores one note per call log, updated in place, and clears it", () => {
    const { handlers, control } = area();
    const [, first] = handlers.saveCallNote!({ body: { body: "<p>a</p>" }, params: { call_log_id: "cl_1" }, route });
    const [, second] = handlers.saveCallNote!({ body: { body: "<p>b</p>" }, params: { call_log_id: "cl_1" }, route });
    expect(second.data).toMatchObject({ id: first.data.id, call_log_id: "cl_1", body: "<p>b</p>", editors: ["usr_demo"] });
    expect(Date.parse(second.data.updated_at)).toBeGreaterThan(Date.parse(first.data.updated_at));
    expect(control["GET callwin/notes"]!({})[1].notes).toHaveLength(1);
    expect(handlers.deleteCallNote!({ params: { call_log_id: "cl_1" }, route })[0]).toBe(200);
    expect(handlers.deleteCallNote!({ params: { call_log_id: "cl_1" }, route })[0]).toBe(404);
    expect(handlers.saveCallNote!({ body: {}, params: { call_log_id: "cl_2" }, route })[0]).toBe(400);
  });

  it("pushes a ring with a fixture's context, and refuses an unknown kind", () => {
    const { control, pushed } = area();
    const [status, body] = control["POST callwin/ring"]!({ kind: "queue", external_url: "http://127.0.0.1:1" });
    expect(status).toBe(200);
    expect(pushed).toEqual([expect.objectContaining({ type: "incoming_ring", ring_id: body.ring_id, external_url: "http://127.0.0.1:1", queue: { emoji: "🎧", name: "Support queue" } })]);
    expect(control["POST callwin/ring"]!({ kind: "nope", external_url: "http://127.0.0.1:1" })[0]).toBe(400);
  });

  it("makes the user a member until a reset", () => {
    const { control, fixtures, reset } = area();
    control["POST callwin/member"]!({ member: true });
    expect(fixtures.profile).toMatchObject({ is_admin: false, is_owner: false });
    expect(fixtures.account.user).toMatchObject({ is_admin: false, role: "member" });
    reset();
    expect(fixtures.profile).toMatchObject({ is_admin: true, is_owner: true });
    expect(fixtures.account.user.role).toBe("owner");
  });
});
