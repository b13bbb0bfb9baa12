// The inbox's rules as tables: which rows a filter keeps, what a preview
// reads, where a move can go, and the unread view's memory.
import { describe, expect, it } from "vitest";
import { effectiveView, passesFilter, showsArchive, type ListFilter } from "./filter";
import { moveTargets } from "./moveTargets";
import { previewOf } from "./preview";
import { EMPTY_MEMORY, keepInUnreadView, rememberUnread } from "./unreadMemory";
import { mentionText, splitMentions } from "./mentions";

const ME = "usr_me";
const SAM = "usr_sam";
const DONE = "f_done";
const OPEN = "f_open";
const base: ListFilter = { folderId: null, view: null, viewerUserId: ME, archivedFolderId: DONE };

describe("filter rule", () => {
  const open = { folderId: OPEN, assigneeId: null };
  const mine = { folderId: OPEN, assigneeId: ME };
  const sams = { folderId: OPEN, assigneeId: SAM };
  const archivedMine = { folderId: DONE, assigneeId: ME };
  const archived = { folderId: DONE, assigneeId: null };
  it.each([
    ["no folder, no view keeps archived rows", base, archived, true],
    ["a folder keeps its own rows", { ...base, folderId: OPEN }, open, true],
    ["a folder drops other folders' rows", { ...base, folderId: OPEN }, archived, false],
    ["the archived folder lists archived rows", { ...base, folderId: DONE }, archived, true],
    ["any view hides archived rows", { ...base, view: "unread" as const }, archived, false],
    ["unread keeps other rows (narrowed later)", { ...base, view: "unread" as const }, sams, true],
    ["mine keeps the viewer's", { ...base, view: "mine" as const }, mine, true],
    ["mine drops a teammate's", { ...base, view: "mine" as const }, sams, false],
    ["mine drops the viewer's archived", { ...base, view: "mine" as const }, archivedMine, false],
    ["mine without a viewer keeps nothing", { ...base, view: "mine" as const, viewerUserId: null }, mine, false],
    ["unassigned keeps rows without assignee", { ...base, view: "unassigned" as const }, open, true],
    ["unassigned drops assigned rows", { ...base, view: "unassigned" as const }, sams, false],
    ["a view wins over a folder", { ...base, folderId: DONE, view: "unassigned" as const }, open, true],
  ])("%s", (_name, filter, row, kept) => {
    expect(passesFilter(row, filter)).toBe(kept);
  });

  it.each([
    ["mine", true, false, "mine"],
    ["mine", false, false, null],
    ["unassigned", false, false, null],
    ["mine", true, true, null],
    ["unread", false, false, "unread"],
    ["unread", true, true, "unread"],
  ] as const)("the stored view %s with assignment %s (team %s) counts as %s", (view, assignmentOn, team, expected) => {
    expect(effectiveView(view, { assignmentOn, team })).toBe(expected);
  });

  it.each([
    ["the archive folder", { ...base, folderId: DONE }, true],
    ["another folder", { ...base, folderId: OPEN }, false],
    ["no folder", base, false],
    ["a view over the archive folder", { ...base, folderId: DONE, view: "unread" as const }, false],
    ["an account without an archive folder", { ...base, folderId: OPEN, archivedFolderId: null }, false],
  ])("%s shows the archive: %s", (_name, filter, shows) => {
    expect(showsArchive(filter)).toBe(shows);
  });
});

describe("previews", () => {
  const names: Record<string, string> = { [SAM]: "Sam Teammate" };
  const context = { viewerId: ME, nameOf: (id: string) => names[id] ?? null };
  const at = "2026-01-01T10:00:00.000Z";
  const of = (lastItemKind: string | null, lastItem: Record<string, unknown> | null) => previewOf({ lastItemKind, lastItem, lastItemAt: at }, context);

  it.each([
    ["an outbound text after \"You: \", trimmed", "sms_message", { direction: "outbound", body: "  hi there " }, "You: hi there"],
    ["an inbound text trimmed", "sms_message", { direction: "inbound", body: " hello " }, "hello"],
    ["a missed call", "call_log", { direction: "inbound", missed: true }, "Missed call"],
    ["a voicemail before missed", "call_log", { direction: "inbound", missed: true, is_voicemail: true }, "Voicemail"],
    ["an outbound call", "call_log", { direction: "outbound" }, "Outgoing call"],
    ["an internal call to the viewer is incoming", "call_log", { kind: "internal", direction: "outbound", to_user: { id: ME } }, "Incoming call"],
    ["an internal call to another is outgoing", "call_log", { kind: "internal", direction: "inbound", to_user: { id: SAM } }, "Outgoing call"],
    ["a WhatsApp message with an empty body shows its type", "whatsapp_message", { direction: "inbound", message_type: "image", body: "  " }, "A photo"],
    ["a WhatsApp message without a type is text", "whatsapp_message", { direction: "outbound", body: "" }, "You: A message"],
    ["a WhatsApp message of a kind this client does not know", "whatsapp_message", { direction: "inbound", message_type: "poll", body: "" }, "A message"],
    ["a chat message by the viewer", "chat_message", { sender_user_id: ME, body: "on it" }, "You: on it"],
    ["a chat message by a teammate", "chat_message", { sender_user_id: SAM, body: "thanks" }, "thanks"],
    ["a reaction to a call", "reaction", { user_id: SAM, emoji: "👍", parent_type: "call_log" }, 'Sam Teammate reacted "👍" to a call'],
    ["a reaction to a comment by the viewer", "reaction", { user_id: ME, emoji: "🎉", parent_type: "comment" }, 'You reacted "🎉" to a comment'],
    ["a reaction to a text by someone unknown", "reaction", { user_id: "usr_x", emoji: "❤️", parent_type: "sms_message" }, 'A teammate reacted "❤️" to a message'],
    [
      "a comment mentioning the viewer reads @you",
      "comment",
      { user_id: SAM, body: "ping @[user:0f8b1c2e-1111-4222-8333-444455556666] please", mentions: [], parent_type: "call_log" },
      'Sam Teammate commented "ping @[user:0f8b1c2e-1111-4222-8333-444455556666] please"',
    ],
    ["a comment without body", "comment", { user_id: SAM, body: " ", parent_type: "sms_message" }, "Sam Teammate commented on a message"],
    ["an assignment sentence", "assignment", { event_type: "conversation_assigned", actor_user_id: SAM, subject_user_id: ME }, "Sam Teammate assigned this conversation to you"],
    ["an assignment without type", "assignment", { actor_user_id: SAM }, ""],
    ["an unknown kind", "something_new", { body: "x" }, ""],
    ["no latest item", null, null, ""],
  ])("%s", (_name, kind, item, expected) => {
    expect(of(kind, item).preview).toBe(expected);
  });

  it("names the viewer's mention \"@you\" and others by name, case-insensitively", () => {
    const viewer = "0f8b1c2e-1111-4222-8333-444455556666";
    const body = `hey @[user:${viewer.toUpperCase()}] and @[user:aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee], see @[user:not-a-uuid]`;
    const item = of("comment", { user_id: SAM, body, mentions: [{ user_id: "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE", name: "Kim" }], parent_type: "call_log" });
    const context2 = { viewerId: viewer, nameOf: () => null };
    const shown = previewOf({ lastItemKind: "comment", lastItem: { user_id: SAM, body, mentions: [{ user_id: "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE", name: "Kim" }] }, lastItemAt: at }, context2);
    expect(shown.preview).toBe('A teammate commented "hey @you and @Kim, see @[user:not-a-uuid]"');
    expect(shown.commentTip?.body).toBe("hey @you and @Kim, see @[user:not-a-uuid]");
    expect(item.activity).toEqual({ kind: "event", at });
  });

  it("leaves a token nobody can name as it was, and a malformed one as text", () => {
    const token = "@[user:12345678-1234-1234-1234-123456789abc]";
    expect(mentionText(`a ${token} b`, { viewerId: null, names: () => null })).toBe(`a ${token} b`);
    expect(splitMentions("@[user:1234]").map((p) => p.kind)).toEqual(["text"]);
  });

  it.each([
    ["call_log", { direction: "outbound", missed: false }, { kind: "call", direction: "outgoing", at, missed: false, isVoicemail: false }],
    ["sms_message", { direction: "inbound", body: "x" }, { kind: "sms", direction: "incoming", at }],
    ["reaction", { user_id: SAM, emoji: "👍" }, { kind: "event", at }],
  ])("activity of a %s", (kind, item, activity) => {
    expect(of(kind, item).activity).toEqual(activity);
  });
});

describe("move targets", () => {
  const folders = [
    { id: OPEN, label: "Open" },
    { id: DONE, label: "Archived" },
    { id: "f_follow", label: "Follow up" },
  ];
  const labels = (t: ReturnType<typeof moveTargets>) => t.map((x) => x.label);
  it.each([
    ["an unassigned open row: other folders and Mine", { folderId: OPEN, assigneeId: null }, ME, false, ["Archived", "Follow up", "Mine"]],
    ["a row of the viewer: no Mine, Unassigned", { folderId: OPEN, assigneeId: ME }, ME, false, ["Archived", "Follow up", "Unassigned"]],
    ["a teammate's row: Mine and Unassigned", { folderId: DONE, assigneeId: SAM }, ME, false, ["Open", "Follow up", "Mine", "Unassigned"]],
    ["a bulk move: every folder and both views", null, ME, false, ["Open", "Archived", "Follow up", "Mine", "Unassigned"]],
    ["no viewer (assignment off): folders only", { folderId: OPEN, assigneeId: SAM }, null, false, ["Archived", "Follow up"]],
    ["a team row: folders only", { folderId: OPEN, assigneeId: null }, ME, true, ["Archived", "Follow up"]],
  ])("%s", (_name, current, viewerId, noViews, expected) => {
    expect(labels(moveTargets({ folders, current, viewerId, noViews }))).toEqual(expected);
  });
});

describe("unread view memory", () => {
  const items = [{ id: "a" }, { id: "b" }, { id: "c" }];
  const run = (steps: { inView: boolean; scope: string; newIds: string[]; selected?: string | null }[]) => {
    let memory = EMPTY_MEMORY;
    return steps.map((step) => {
      memory = rememberUnread(memory, step);
      const fresh = new Set(step.newIds);
      return step.inView ? keepInUnreadView(items, (i) => fresh.has(i.id), step.selected ?? null, memory).map((i) => i.id) : items.map((i) => i.id);
    });
  };

  it.each([
    ["a row read while listed stays until the view is left", [
      { inView: true, scope: "n1", newIds: ["a", "b"] },
      { inView: true, scope: "n1", newIds: ["b"], selected: "a" },
      { inView: true, scope: "n1", newIds: [] },
    ], [["a", "b"], ["a", "b"], ["a", "b"]]],
    ["leaving the view forgets", [
      { inView: true, scope: "n1", newIds: ["a"] },
      { inView: false, scope: "n1", newIds: [] },
      { inView: true, scope: "n1", newIds: [] },
    ], [["a"], ["a", "b", "c"], []]],
    ["another scope forgets", [
      { inView: true, scope: "n1", newIds: ["a"] },
      { inView: true, scope: "n2", newIds: ["c"] },
    ], [["a"], ["c"]]],
    ["the selected row is kept even when never new", [{ inView: true, scope: "n1", newIds: [], selected: "b" }], [["b"]]],
  ])("%s", (_name, steps, expected) => {
    expect(run(steps)).toEqual(expected);
  });
});
