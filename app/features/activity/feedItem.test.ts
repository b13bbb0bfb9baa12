import { describe, expect, it } from "vitest";
import { HOSTILE_KEYS } from "../../lib/lookup";
import { actionText, feedItem, type FeedLookups, type NotificationRowData } from "./feedItem";

const row = (extra: Partial<NotificationRowData> = {}): NotificationRowData => ({
  serverId: "n1", type: "mention", actorKind: "user", actorUserId: "u2", actorContactE164: null, objectType: "conversation", objectId: "conv1",
  targetType: "call_log", targetId: "call1", phoneNumberId: "pn1", data: { snippet: "look", mentions: [{ user_id: "u1", name: "Me" }] }, readAt: null, createdAt: 5, ...extra,
});
const lookups: FeedLookups = {
  teammate: (id) => (id === "u2" ? { name: "Ana Ruiz", photoUrl: null } : null),
  callNumber: (id) => (id === "call1" ? "+14155550101" : null),
  textNumber: (id) => (id === "sms1" ? "+14155550102" : null),
  conversationNumber: (id) => (id === "conv1" ? "+14155550103" : null),
  contactName: (e164) => (e164 === "+14155550101" ? "Pat Lee" : null),
};

describe("feed item", () => {
  it.each([
    ["mention", "mentioned you"],
    ["comment_reply", "also commented on this call"],
    ["assignment", "assigned a conversation to you"],
    ["something_new", "sent you something"],
  ])("%s reads %s", (type, action) => {
    expect(feedItem(row({ type }), lookups).action).toBe(action);
  });

  it.each([
    ["a known teammate", row(), "Ana Ruiz"],
    ["an unknown teammate", row({ actorUserId: "u9" }), "Someone"],
    ["a contact", row({ actorKind: "contact", actorUserId: null, actorContactE164: "+14155550199" }), "+14155550199"],
    ["the system", row({ actorKind: "system", actorUserId: null }), "Someone"],
  ])("names %s", (_name, r, name) => {
    expect(feedItem(r, lookups).actor.name).toBe(name);
  });

  it.each([
    ["a target call", row(), { kind: "conversation", phoneNumberId: "pn1", contactE164: "+14155550101", parentId: "call1" }, "Pat Lee"],
    ["a target text", row({ targetId: "sms1", targetType: "sms_message" }), { kind: "conversation", phoneNumberId: "pn1", contactE164: "+14155550102", parentId: "sms1" }, null],
    ["no target but a conversation", row({ targetId: null, targetType: null }), { kind: "conversation", phoneNumberId: "pn1", contactE164: "+14155550103", parentId: null }, null],
    ["a target call not stored here", row({ targetId: "call404" }), { kind: "unknown" }, null],
    ["no number id", row({ phoneNumberId: null }), { kind: "unknown" }, "Pat Lee"],
  ])("points %s at its conversation", (_name, r, target, where) => {
    const item = feedItem(r, lookups);
    expect(item.target).toEqual(target);
    expect(item.where).toBe(where);
  });
});

describe("a notification type from the service", () => {
  it.each(HOSTILE_KEYS)("%s reads as an unknown type", (type) => expect(actionText(type)).toBe("sent you something"));
});
