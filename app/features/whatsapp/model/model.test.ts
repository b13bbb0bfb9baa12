import { describe, expect, it } from "vitest";
import { buildChatIndex, chatKey } from "./chatIndex";
import { BUSINESS_CARD_ID, contactCards, sendContactsLabel } from "./contactShare";
import { maxBytesFor, mediaKindOf } from "./mediaKind";
import { promptCopy, promptName } from "./promptCard";
import { sendDraft, type DraftIo, type OutgoingMessage } from "./sendPlan";
import { templateWaitState, type WaitEntry } from "./waitState";
import { evaluateWindow, windowLineText } from "./window";

const NOW = Date.parse("2026-03-10T12:00:00Z");
const MIN = 60_000;

describe("the 24-hour window", () => {
  it.each([
    ["5 h 59 m left", new Date(NOW + 359 * MIN).toISOString(), { kind: "closing", remaining: "5 h 59 m" }, "You can reply freely for another 5 h 59 m"],
    ["6 h 1 m left", new Date(NOW + 361 * MIN).toISOString(), { kind: "none" }, null],
    ["exactly 6 h left", new Date(NOW + 360 * MIN).toISOString(), { kind: "closing", remaining: "6 h" }, "You can reply freely for another 6 h"],
    ["seconds left round up to a minute", new Date(NOW + 5_000).toISOString(), { kind: "closing", remaining: "1 m" }, "You can reply freely for another 1 m"],
    ["90 s left", new Date(NOW + 90_000).toISOString(), { kind: "closing", remaining: "2 m" }, "You can reply freely for another 2 m"],
    ["the expiry instant", new Date(NOW).toISOString(), { kind: "closed", closedAt: NOW }, "The 24-hour window closed today"],
    ["no window", null, { kind: "closed", closedAt: null }, null],
    ["an unreadable expiry", "soon", { kind: "closed", closedAt: null }, null],
  ])("%s", (_name, expiry, line, text) => {
    expect(evaluateWindow(expiry, NOW)).toEqual(line);
    expect(windowLineText(evaluateWindow(expiry, NOW), NOW)).toBe(text);
  });

  const DAY = 24 * 60 * MIN;
  const weekday = (ms: number) => new Date(ms).toLocaleDateString("en-US", { weekday: "long" });
  it.each([
    ["a day back", NOW - DAY, "yesterday"],
    ["two days back", NOW - 2 * DAY, `on ${weekday(NOW - 2 * DAY)}`],
    ["six days back", NOW - 6 * DAY, `on ${weekday(NOW - 6 * DAY)}`],
    ["a week back", NOW - 7 * DAY, "on Mar 3"],
    ["last year", Date.parse("2025-12-13T12:00:00Z"), "on Dec 13, 2025"],
  ])("names a closing %s as the thread's day caption does", (_name, closedAt, when) => {
    expect(windowLineText({ kind: "closed", closedAt }, NOW)).toBe(`The 24-hour window closed ${when}`);
  });
});

describe("the kind a file goes as", () => {
  it.each([
    ["image/jpeg", "image"],
    ["IMAGE/PNG", "image"],
    ["image/gif", "document"],
    ["video/mp4", "video"],
    ["video/3gpp", "video"],
    ["audio/ogg; codecs=opus", "audio"],
    ["audio/mpeg", "audio"],
    ["audio/wav", "document"],
    ["application/pdf", "document"],
    ["", "document"],
  ])("%s → %s", (type, kind) => expect(mediaKindOf(type)).toBe(kind));

  it("caps photos and videos at 16 MB and everything else at 100 MB", () => {
    expect([maxBytesFor("image/png"), maxBytesFor("video/mp4"), maxBytesFor("application/pdf"), maxBytesFor("audio/ogg")]).toEqual([16, 16, 100, 100].map((mb) => mb * 1024 * 1024));
  });
});

interface FakeFile {
  name: string;
  type: string;
}
const file = (name: string, type: string): FakeFile => ({ name, type });

/** Records what went; `failUploadOf` makes that file's upload fail. */
function recorder(failUploadOf?: string, failSendAt?: number) {
  const sent: Array<{ message: OutgoingMessage; replyTo: string | null }> = [];
  const uploads: string[] = [];
  const io: DraftIo<FakeFile> = {
    async upload(f) {
      uploads.push(f.name);
      if (f.name === failUploadOf) return { ok: false, error: "Upload failed" };
      return { ok: true, uploaded: { file_id: `id-${f.name}`, content_type: f.type } };
    },
    async send(message, replyTo) {
      if (failSendAt !== undefined && sent.length === failSendAt) return { ok: false, error: "WhatsApp could not send; safe to retry" };
      sent.push({ message, replyTo });
      return { ok: true, serverId: `srv-${sent.length}` };
    },
  };
  return { io, sent, uploads };
}

describe("sending a draft", () => {
  it.each([
    ["a text alone", "Hi", [], [{ message: { kind: "text", body: "Hi" }, replyTo: "r1" }]],
    [
      "two pictures and a caption: the caption on the first only, the reply on the first only",
      "Look",
      [file("a.jpg", "image/jpeg"), file("b.png", "image/png")],
      [
        { message: { kind: "image", file_id: "id-a.jpg", caption: "Look" }, replyTo: "r1" },
        { message: { kind: "image", file_id: "id-b.png" }, replyTo: null },
      ],
    ],
    [
      "audio and a caption: the audio, then the text",
      "Listen",
      [file("v.ogg", "audio/ogg")],
      [
        { message: { kind: "audio", file_id: "id-v.ogg" }, replyTo: "r1" },
        { message: { kind: "text", body: "Listen" }, replyTo: null },
      ],
    ],
    [
      "audio first, then a document takes the caption",
      "Both",
      [file("v.ogg", "audio/ogg"), file("d.pdf", "application/pdf")],
      [
        { message: { kind: "audio", file_id: "id-v.ogg" }, replyTo: "r1" },
        { message: { kind: "document", file_id: "id-d.pdf", caption: "Both" }, replyTo: null },
      ],
    ],
  ] as const)("%s", async (_name, text, files, expected) => {
    const { io, sent } = recorder();
    const outcome = await sendDraft(text, files, "r1", io);
    expect(outcome).toMatchObject({ success: true, replyUsed: true });
    expect(sent).toEqual(expected);
  });

  it("stops at the second of three uploads failing: the failure is reported, two files come back, the first is not sent again", async () => {
    const files = [file("1.jpg", "image/jpeg"), file("2.jpg", "image/jpeg"), file("3.jpg", "image/jpeg")];
    const first = recorder("2.jpg");
    const outcome = await sendDraft("Caption", files, "r1", first.io);
    expect(outcome).toEqual({ success: false, error: "Upload failed", unsentFiles: [files[1], files[2]], unsentText: null, replyUsed: true });
    expect(first.uploads).toEqual(["1.jpg", "2.jpg"]);
    expect(first.sent).toEqual([{ message: { kind: "image", file_id: "id-1.jpg", caption: "Caption" }, replyTo: "r1" }]);

    // Trying again sends only what came back, with no caption and no reply (both went already).
    const again = recorder();
    await sendDraft(outcome.unsentText ?? "", outcome.unsentFiles, outcome.replyUsed ? null : "r1", again.io);
    expect(again.uploads).toEqual(["2.jpg", "3.jpg"]);
    expect(again.sent.map((s) => s.message)).toEqual([{ kind: "image", file_id: "id-2.jpg" }, { kind: "image", file_id: "id-3.jpg" }]);
  });

  it.each([
    ["the first send fails: everything comes back, the reply unused", 0, { unsent: ["1.jpg", "2.jpg"], text: "Hi", replyUsed: false }],
    ["the second send fails: the caption went with the first", 1, { unsent: ["2.jpg"], text: null, replyUsed: true }],
  ])("%s", async (_name, failAt, expected) => {
    const files = [file("1.jpg", "image/jpeg"), file("2.jpg", "image/jpeg")];
    const { io } = recorder(undefined, failAt);
    const outcome = await sendDraft("Hi", files, "r1", io);
    expect({ unsent: outcome.unsentFiles.map((f) => f.name), text: outcome.unsentText, replyUsed: outcome.replyUsed }).toEqual(expected);
  });

  it("gives the text back when only audio went before the text failed", async () => {
    const { io } = recorder(undefined, 1);
    const outcome = await sendDraft("Listen", [file("v.ogg", "audio/ogg")], null, io);
    expect(outcome).toMatchObject({ success: false, unsentFiles: [], unsentText: "Listen" });
  });
});

const entry = (direction: WaitEntry["direction"], messageType: string, status: string, createdAt: string, updatedAt = createdAt): WaitEntry => ({ direction, messageType, status, createdAt, updatedAt });

describe("the template wait state", () => {
  it.each([
    ["no template", [entry("incoming", "text", "received", "2026-03-01T10:00:00Z")], { kind: "none" }],
    ["a template after the last incoming, delivered", [entry("incoming", "text", "received", "2026-03-01T10:00:00Z"), entry("outgoing", "template", "delivered", "2026-03-02T10:00:00Z")], { kind: "waiting", sentAt: Date.parse("2026-03-02T10:00:00Z") }],
    ["a read template", [entry("outgoing", "template", "read", "2026-03-02T10:00:00Z", "2026-03-02T11:30:00Z")], { kind: "read", readAt: Date.parse("2026-03-02T11:30:00Z") }],
    ["a reply after the template", [entry("outgoing", "template", "read", "2026-03-02T10:00:00Z"), entry("incoming", "text", "received", "2026-03-02T12:00:00Z")], { kind: "none" }],
    ["the newest template failed", [entry("outgoing", "template", "failed", "2026-03-02T10:00:00Z")], { kind: "none" }],
    ["a failed newer template leaves the older one waiting", [entry("outgoing", "template", "sent", "2026-03-02T10:00:00Z"), entry("outgoing", "template", "failed", "2026-03-03T10:00:00Z")], { kind: "waiting", sentAt: Date.parse("2026-03-02T10:00:00Z") }],
  ])("%s", (_name, entries, state) => expect(templateWaitState(entries)).toEqual(state));

  it.each([
    ["read", { kind: "read", readAt: 1 } as const, 5, "Ana read it at 9:00", "Send another template", true],
    ["waiting", { kind: "waiting", sentAt: 1 } as const, 5, "Waiting for Ana to reply", "Send another template", true],
    ["closed", { kind: "none" } as const, 5, "Ana hasn't written in over 24 hours", "Choose a template", false],
    ["never open", { kind: "none" } as const, null, "Start the conversation with a template", "Choose a template", false],
  ])("the %s card", (_name, wait, closedAt, title, button, quiet) => {
    expect(promptCopy(wait, closedAt, "Ana", () => "at 9:00")).toMatchObject({ title, button, quiet });
  });

  it("names the contact by saved first name, then the title, then 'They'", () => {
    expect([promptName("Ana", "Ana Souza"), promptName(null, "Ana Souza"), promptName(" ", null)]).toEqual(["Ana", "Ana Souza", "They"]);
  });
});

describe("the chat index and shared cards", () => {
  it("keys chats by sender and a + number however the contact id is written", () => {
    const index = buildChatIndex([
      { serverId: "c1", senderId: "s1", contactWaId: "447700900123" },
      { serverId: "c2", senderId: "s2", contactWaId: "+44 7700 900123" },
      { serverId: "c3", senderId: null, contactWaId: "1" },
    ]);
    expect([...index.entries()]).toEqual([
      ["s1:+447700900123", "c1"],
      ["s2:+447700900123", "c2"],
    ]);
    expect(index.get(chatKey("s1", "+44 (7700) 900-123"))).toBe("c1");
  });

  it("sends the business card first, then ticked contacts in list order", () => {
    const business = { id: BUSINESS_CARD_ID, name: "Demo on WhatsApp", number: "+15550100120" };
    const contacts = [
      { id: "a", name: "Ada", number: "+1" },
      { id: "b", name: "Bo", number: "+2" },
      { id: "c", name: "Cy", number: "+3" },
    ];
    expect(contactCards(business, contacts, new Set(["c", BUSINESS_CARD_ID, "a"]))).toEqual([
      { name: "Demo on WhatsApp", phones: ["+15550100120"] },
      { name: "Ada", phones: ["+1"] },
      { name: "Cy", phones: ["+3"] },
    ]);
    expect([sendContactsLabel(1), sendContactsLabel(3)]).toEqual(["Send contact", "Send 3 contacts"]);
  });
});
