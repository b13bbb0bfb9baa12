import { describe, expect, it } from "vitest";
import {
  callEntry,
  commentThreadsByParent,
  directKey,
  keepStable,
  phoneThreadEntries,
  prunePending,
  teamThreadEntries,
  whatsappThreadEntries,
  type ChatEntry,
  type PendingMessage,
  type WhatsappEntry,
} from "./entries";

const t = (iso: string) => new Date(iso).getTime();
const options = { viewerUserId: "usr_me", canPlayRecordings: true };

describe("phone thread entries", () => {
  it("merges calls, texts and activity ascending, equal times keeping list order", () => {
    const entries = phoneThreadEntries(
      {
        calls: [{ id: "c1", server_id: "call_1", created_at: t("2026-03-01T10:00:00Z"), direction: "incoming", kind: "pstn" }],
        texts: [
          { id: "s1", server_id: "sms_1", created_at: t("2026-03-01T09:00:00Z"), direction: "inbound", body: "hi" },
          { id: "s2", server_id: "sms_2", created_at: t("2026-03-01T10:00:00Z"), direction: "outbound", body: "same time" },
        ],
        events: [{ id: "e1", server_id: "ev_1", created_at: t("2026-03-01T11:00:00Z"), event_type: "conversation_assigned" }],
      },
      options,
    );
    expect(entries.map((e) => e.id)).toEqual(["s1", "c1", "s2", "e1"]);
    expect(entries.map((e) => ("direction" in e ? e.direction : e.kind))).toEqual(["incoming", "incoming", "outgoing", "activity"]);
  });

  it.each([
    ["own URL", { recording_url: "https://r/1.wav", recordings: JSON.stringify([{ url: "https://r/0.wav", peaks: "AA==" }, { url: "https://r/1.wav", peaks: "/w==" }]) }, true, "https://r/1.wav", "/w=="],
    ["first recording with a URL", { recordings: JSON.stringify([{ url: null }, { url: "https://r/2.wav", peaks: "fw==" }]) }, true, "https://r/2.wav", "fw=="],
    ["no permission", { recording_url: "https://r/1.wav", summary: "s" }, false, null, null],
  ])("a call's recording: %s", (_name, fields, canPlayRecordings, url, peaks) => {
    const entry = callEntry({ id: "c", server_id: "call", created_at: 0, duration: 5, ...fields }, { viewerUserId: "usr_me", canPlayRecordings });
    expect([entry.recordingUrl, entry.recordingPeaks]).toEqual([url, peaks]);
    if (!canPlayRecordings) expect(entry.hasSummary).toBe(false);
  });

  it("a teammate call is incoming when the viewer is its to-user", () => {
    const mine = callEntry({ id: "c", kind: "internal", direction: "outgoing", to_user: JSON.stringify({ id: "usr_me" }) }, options);
    const theirs = callEntry({ id: "d", kind: "internal", direction: "incoming", to_user: JSON.stringify({ id: "usr_sam" }) }, options);
    expect([mine.direction, mine.isTeammateCall, theirs.direction]).toEqual(["incoming", true, "outgoing"]);
  });

  it("groups comments by parent with distinct authors in order of first comment", () => {
    const people = new Map([["usr_a", { name: "Ann", email: null, photoUrl: "https://p/a" }]]);
    const threads = commentThreadsByParent(
      [
        { parent_id: "call_1", user_id: "usr_b", created_at: 2 },
        { parent_id: "call_1", user_id: "usr_a", created_at: 1 },
        { parent_id: "call_1", user_id: "usr_a", created_at: 3 },
        { parent_id: "sms_1", user_id: "usr_a", created_at: 4 },
      ],
      people,
    );
    expect(threads.get("call_1")).toEqual({
      count: 3,
      people: [
        { userId: "usr_a", name: "Ann", photoUrl: "https://p/a" },
        { userId: "usr_b", name: "Unknown user", photoUrl: null },
      ],
    });
    expect(threads.get("sms_1")?.count).toBe(1);
  });
});

describe("WhatsApp thread entries", () => {
  const message = (id: string, at: number, fields: Record<string, unknown> = {}) => ({
    id,
    server_id: `wm_${id}`,
    created_at: at,
    direction: "inbound",
    message_type: "text",
    body: id,
    ...fields,
  });
  const reaction = (id: string, at: number, target: string, emoji: string, direction = "inbound") =>
    message(id, at, { message_type: "reaction", direction, content: JSON.stringify({ reaction: { messageWamid: target, emoji } }) });

  it("folds reactions into their targets: latest wins, ours by direction, an empty emoji clears", () => {
    const entries = whatsappThreadEntries(
      {
        messages: [
          message("a", 1, { wamid: "w.a" }),
          message("b", 2, { wamid: "w.b", direction: "outbound" }),
          reaction("r1", 3, "w.a", "👍"),
          reaction("r2", 4, "w.a", "❤️"),
          reaction("r3", 5, "w.a", "😂", "outbound"),
          reaction("r4", 6, "w.b", "🔥"),
          reaction("r5", 7, "w.b", ""),
          reaction("r6", 8, "w.unknown", "🎉"),
        ],
        calls: [],
        events: [],
      },
      options,
    ) as WhatsappEntry[];
    expect(entries.map((e) => [e.id, e.theirReaction, e.ourReaction])).toEqual([
      ["a", "❤️", "😂"],
      ["b", null, null],
    ]);
  });

  it("an unknown stored type reads as unsupported", () => {
    const [entry] = whatsappThreadEntries({ messages: [message("x", 1, { message_type: "poll" })], calls: [], events: [] }, options) as WhatsappEntry[];
    expect(entry!.messageType).toBe("unsupported");
  });
});

describe("teammate chat entries", () => {
  const synced = (id: string, at: string, body: string, sender = "usr_me") => ({ id, server_id: `cm_${id}`, conversation_id: "conv", created_at: t(at), sender_user_id: sender, body });
  const pending = (n: number, body: string, at: string, serverId: string | null = null): PendingMessage => ({ key: `pending-${n}`, body, createdAt: at, serverId });

  it("orders the conversation's users' ids into the direct key", () => {
    expect(directKey("usr_z", "usr_a")).toBe("usr_a:usr_z");
  });

  it.each([
    ["drawn while nothing matches", [], ["pending-0"]],
    ["hidden by its server id", [synced("1", "2026-03-01T10:00:05Z", "edited", "usr_me")], ["1"]],
    ["hidden by our same body at or after it", [synced("2", "2026-03-01T10:00:00Z", "hello")], ["2"]],
    ["kept when the same body came before it", [synced("3", "2026-03-01T09:59:00Z", "hello")], ["3", "pending-0"]],
    ["kept when a teammate wrote the same", [synced("4", "2026-03-01T10:00:01Z", "hello", "usr_sam")], ["pending-0", "4"]],
  ])("a pending message is %s", (_name, rows, ids) => {
    const serverId = _name === "hidden by its server id" ? "cm_1" : null;
    const entries = teamThreadEntries({ messages: rows, calls: [], events: [] }, [pending(0, "hello", "2026-03-01T10:00:00.000Z", serverId)], "conv", options);
    expect(entries.map((e) => e.id)).toEqual(ids);
    const drawn = entries.find((e) => e.id === "pending-0") as ChatEntry | undefined;
    if (drawn) expect([drawn.serverId, drawn.direction]).toEqual(["pending-0", "outgoing"]);
  });

  it("a pending message whose server id synced is dropped", () => {
    const rows = [synced("1", "2026-03-01T10:00:00Z", "hello")];
    const chat = teamThreadEntries({ messages: rows, calls: [], events: [] }, [], "conv", options) as ChatEntry[];
    expect(prunePending([pending(0, "hello", "x", "cm_1"), pending(1, "later", "y")], chat).map((p) => p.key)).toEqual(["pending-1"]);
  });
});

describe("stable entries", () => {
  it("keeps the previous object of an unchanged entry and takes the new one of a changed entry", () => {
    const before = [
      { id: "a", body: "x", media: [{ url: "u" }] },
      { id: "b", body: "y", media: [] },
    ];
    const after = keepStable(
      [
        { id: "a", body: "x", media: [{ url: "u" }] },
        { id: "b", body: "changed", media: [] },
      ],
      before,
    );
    expect(after[0]).toBe(before[0]);
    expect(after[1]).not.toBe(before[1]);
  });
});
