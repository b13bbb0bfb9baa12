// @vitest-environment node
import { describe, expect, it } from "vitest";
import { serviceClock } from "./areas.mjs";
import { createCommentsArea } from "./comments.mjs";

const route = { errors: { 400: "Bad request", 404: "Phone number or parent not found" } };

function setUp() {
  const pushed: any[] = [];
  const fixtures = {
    account: { user: { id: "usr_demo" }, team: { id: "team_demo" }, phoneNumber: { id: "pn_demo", phone_number: "+15550100100" } },
    teamUsers: [{ user_id: "usr_demo", name: "Demo User" }, { user_id: "usr_sam", name: "Sam Teammate" }],
  };
  const area = createCommentsArea({ fixtures, push: (m) => pushed.push(m), now: () => new Date("2026-01-01T12:00:00Z"), ...serviceClock(Date.parse("2026-01-01T12:00:00Z")) });
  const changes = () => pushed.flatMap((frame) => frame.changes);
  return { area, pushed, changes };
}

describe("the stand-in's comments and activity", () => {
  it("seeds its own conversations with comments, events and the three kinds of notification", () => {
    const seeds = setUp().area.seeds!();
    const by = (entity: string) => seeds.filter((c) => c.entity === entity).map((c) => c.payload);
    expect(by("conversation").map((c) => c.id).every((id: string) => id.startsWith("conv_comments_"))).toBe(true);
    expect(by("notification").map((n) => n.type).sort()).toEqual(["assignment", "comment_reply", "mention"]);
    expect(by("comment").some((c) => c.mentions.some((m: any) => m.user_id === "usr_demo"))).toBe(true);
    expect(by("conversation_event").map((e) => e.event_type)).toContain("conversation_unassigned");
  });

  it("stores a posted comment, answers it and pushes it live", () => {
    const { area, changes } = setUp();
    const [status, answer] = area.handlers.createComment!({ route, params: { phone_number_id: "pn_demo" }, body: { body: " hi @[user:usr_sam] ", parent_id: "sms_comments_margaret", parent_type: "sms_message" } });
    expect(status).toBe(200);
    expect(answer.data).toMatchObject({ body: "hi @[user:usr_sam]", user_id: "usr_demo", mentions: [{ user_id: "usr_sam", name: "Sam Teammate" }] });
    expect(changes()).toEqual([expect.objectContaining({ entity: "comment", entity_id: answer.data.id })]);
  });

  it.each([
    [{ body: "", parent_id: "sms_comments_margaret", parent_type: "sms_message" }, "pn_demo", 400],
    [{ body: "x", parent_id: "sms_comments_margaret", parent_type: "contact" }, "pn_demo", 400],
    [{ body: "x", parent_id: "sms_nope", parent_type: "sms_message" }, "pn_demo", 404],
    [{ body: "x", parent_id: "sms_comments_margaret", parent_type: "sms_message" }, "pn_other", 404],
  ])("refuses comment %j on %s with %i", (body, numberId, status) => {
    expect(setUp().area.handlers.createComment!({ route, params: { phone_number_id: numberId }, body })[0]).toBe(status);
  });

  it("marks read, dismisses and marks all read, pushing the changed rows", () => {
    const { area, changes } = setUp();
    area.handlers.updateNotification!({ route, params: { notification_id: "ntf_comments_mention" }, body: { read: true, dismissed: true } });
    expect(changes()[0].payload).toMatchObject({ id: "ntf_comments_mention", read_at: expect.any(String), dismissed_at: expect.any(String) });
    const [, all] = area.handlers.markAllRead!({ route });
    expect(all.data).toEqual({ updated: 2 });
    expect(changes().slice(1).map((c) => c.entity_id).sort()).toEqual(["ntf_comments_assignment", "ntf_comments_reply"]);
    expect(area.handlers.updateNotification!({ route, params: { notification_id: "nope" }, body: { read: true } })).toEqual([200, { success: true, data: null }]);
  });

  it("pushes a notification and a teammate's comment from the control routes, and forgets them on reset", () => {
    const { area, changes } = setUp();
    const [, notified] = area.control["POST notify"]!({ type: "mention", data: { snippet: "ping" } });
    expect(notified.notification).toMatchObject({ type: "mention", read_at: null, target_id: "sms_comments_margaret" });
    const [, commented] = area.control["POST comment"]!({ body: "From Sam" });
    expect(commented.comment).toMatchObject({ user_id: "usr_sam", parent_id: "sms_comments_margaret" });
    expect(changes().map((c) => c.entity)).toEqual(["notification", "comment"]);
    area.reset!();
    expect(area.seeds!().filter((c) => c.entity === "notification")).toHaveLength(3);
  });
});
