import { describe, expect, it } from "vitest";
import { callLine, durationText, hasRecording } from "./callLine";
import { linkParts, mediaSrc, safeHref } from "./links";
import {
  canResend,
  contactCardOf,
  deliveryState,
  documentLook,
  failedFootnote,
  interactiveOf,
  isEdgeToEdge,
  locationOf,
  locationText,
  mapsPageUrl,
  railButtons,
  splitName,
  staticMapUrl,
  typeLabel,
  unsupportedLine,
  whatsappChips,
} from "./whatsapp";
import type { WhatsappEntry } from "./entries";
import { assignmentSentence } from "./assignment";
import { phoneFooterKey } from "./footer";

const links = (body: string) => linkParts(body).map((p) => (p.href ? `[${p.text}](${p.href})` : p.text)).join("");

describe("links in bodies", () => {
  it.each([
    ["see example.com.", "see [example.com](https://example.com/)."],
    ["(www.shop.org/a)", "([www.shop.org/a](https://www.shop.org/a))"],
    ["at https://docs.dev/x?y=1, ok", "at [https://docs.dev/x?y=1](https://docs.dev/x?y=1), ok"],
    ["[https://a.io/p]!", "[[https://a.io/p](https://a.io/p)]!"],
    ["old http://plain.com/x stays", "old http://plain.com/x stays"],
    ["javascript:alert(1) no", "javascript:alert(1) no"],
    ["foo.xyz is not ours", "foo.xyz is not ours"],
    ["mail a@b.com", "mail a@b.com"],
    ["\"quoted.co\"", "\"[quoted.co](https://quoted.co/)\""],
    ["<https://a.com/x>here", "<[https://a.com/x](https://a.com/x)>here"],
    ["https://a.com/x<b>", "[https://a.com/x](https://a.com/x)<b>"],
    ["https://a.com>x", "[https://a.com](https://a.com/)>x"],
    ["a.com/path<x", "[a.com/path](https://a.com/path)<x"],
    ["see https://a.com/x.<br>", "see [https://a.com/x](https://a.com/x).<br>"],
    ["https://a.com/\"q\"", "[https://a.com/](https://a.com/)\"q\""],
    ["<www.a.org><b.io>", "<[www.a.org](https://www.a.org/)><[b.io](https://b.io/)>"],
  ])("%s", (body, expected) => {
    expect(links(body)).toBe(expected);
  });

  it.each([
    ["https://a.com/x", "https://a.com/x"],
    ["http://a.com/x", null],
    ["javascript:alert(1)", null],
    ["//a.com", null],
    ["", null],
    [null, null],
  ])("opens %s as %s", (raw, href) => {
    expect(safeHref(raw)).toBe(href);
  });
});

describe("media addresses", () => {
  it.each([
    ["https://cdn.test/a.jpg", "https://cdn.test/a.jpg"],
    ["http://127.0.0.1:9/a.wav", "http://127.0.0.1:9/a.wav"],
    ["javascript:alert(1)", null],
    ["data:image/png;base64,AA==", null],
    ["/relative.png", null],
  ])("loads %s from %s", (raw, src) => {
    expect(mediaSrc(raw)).toBe(src);
  });
});

describe("call lines", () => {
  type Line = Parameters<typeof callLine>[0];
  const call: Line = { isVoicemail: false, missed: false, direction: "incoming", duration: 0, liveSince: 0, outcome: null, isAiHandled: false };
  it.each<[string, Partial<Line>, string]>([
    ["outgoing 0 s", { direction: "outgoing", duration: 0 }, "No answer"],
    ["outgoing 0.5 s", { direction: "outgoing", duration: 0.5 }, "No answer"],
    ["missed", { missed: true, duration: 12 }, "Missed"],
    ["missed voicemail", { missed: true, isVoicemail: true, duration: 42 }, "42s"],
    ["answered", { duration: 125 }, "2m 5s"],
    ["incoming 0 s", { duration: 0 }, "0s"],
    ["live since 90 s", { liveSince: 1_000_000, duration: 0 }, "1m 30s"],
    // The words of the call's status, as the calls list and the search read it.
    ["outgoing missed", { direction: "outgoing", missed: true, duration: 0 }, "No answer"],
    ["hung up in the menu", { missed: true, outcome: "abandoned_menu" }, "Hung up"],
    ["out of hours, unanswered", { missed: true, outcome: "out_of_hours" }, "Not connected"],
    ["outgoing 0 s, nobody reachable", { direction: "outgoing", outcome: "no_one_reachable" }, "Not connected"],
    ["missed at the call limit", { missed: true, outcome: "call_limit" }, "Missed"],
    ["AI call", { isAiHandled: true, duration: 61 }, "1m 1s"],
    ["outgoing live at 0 s", { direction: "outgoing", liveSince: 1_000_000 }, "1m 30s"],
  ])("%s", (_name, fields, line) => {
    expect(callLine({ ...call, ...fields }, 1_090_000)).toBe(line);
  });

  it.each([
    [0.4, "0s"], [59, "59s"], [60, "1m"], [61, "1m 1s"], [3600, "1h"], [3720, "1h 2m"],
  ])("duration %s reads %s", (seconds, text) => {
    expect(durationText(seconds)).toBe(text);
  });

  it("shows the player only for a recording of a call that lasted", () => {
    expect([hasRecording({ recordingUrl: "https://r", duration: 3 }), hasRecording({ recordingUrl: "https://r", duration: 0 }), hasRecording({ recordingUrl: null, duration: 3 })]).toEqual([true, false, false]);
  });
});

const wa = (fields: Partial<WhatsappEntry>): WhatsappEntry => ({
  kind: "whatsapp", id: "w", serverId: "w", conversationId: "c", senderId: "s", createdAt: "", direction: "outgoing", messageType: "text",
  wamid: "wamid.1", contextWamid: null, ourReaction: null, theirReaction: null, media: null, mediaState: null, content: {}, template: null,
  error: null, body: "", status: "sent", updatedAt: "", ...fields,
});

describe("WhatsApp rules", () => {
  it.each([
    ["incoming", { direction: "incoming" as const, status: "read" }, "none"],
    ["failed", { status: "failed" }, "failed"],
    ["read", { status: "read" }, "read"],
    ["delivered", { status: "delivered" }, "delivered"],
    ["sent", { status: "sent" }, "sent"],
    ["queued", { status: "queued" }, "sent"],
    ["other", { status: "accepted" }, "none"],
  ])("ticks of %s", (_name, fields, state) => {
    expect(deliveryState(wa(fields))).toBe(state);
  });

  it.each([
    ["unsupported", { messageType: "unsupported" as const }, "Something we cannot show here yet"],
    ["order", { messageType: "order" as const }, "An order — we cannot show these here yet"],
    ["location", { messageType: "location" as const, content: { location: { latitude: 1, longitude: 2 } } }, null],
    ["image", { messageType: "image" as const }, null],
    ["text", { messageType: "text" as const }, null],
  ])("unsupported line of %s", (_name, fields, line) => {
    expect(unsupportedLine(wa(fields))).toBe(line);
  });

  it.each([
    ["sticker", "A sticker"],
    ["poll", "A message we cannot show yet"],
    ["", "A message we cannot show yet"],
  ])("a quoted %j reads %j", (type, label) => {
    expect(typeLabel(type)).toBe(label);
  });

  it("failed footnote and who may send again", () => {
    expect(failedFootnote(wa({ status: "failed", error: { title: "Rate limit hit" } }))).toBe("Not delivered — Rate limit hit");
    expect(failedFootnote(wa({ status: "failed" }))).toBe("Not delivered — WhatsApp could not deliver it");
    expect(failedFootnote(wa({ status: "read" }))).toBeNull();
    expect([
      canResend(wa({ status: "failed", messageType: "text" })),
      canResend(wa({ status: "failed", messageType: "template" })),
      canResend(wa({ status: "failed", messageType: "image" })),
      canResend(wa({ status: "failed", messageType: "text", error: { code: 131026 } })),
    ]).toEqual([true, true, false, false]);
  });

  it("reaction chips: the same emoji on both sides is one chip of two", () => {
    expect(whatsappChips({ ourReaction: "👍", theirReaction: "👍" })).toEqual([{ emoji: "👍", count: 2, mine: true }]);
    expect(whatsappChips({ ourReaction: "😂", theirReaction: "❤️" })).toEqual([
      { emoji: "❤️", count: 1, mine: false },
      { emoji: "😂", count: 1, mine: true },
    ]);
  });

  it("location: the map needs a key, numbers are finite, the text falls back to coordinates", () => {
    const settings = { key: "", staticMapUrl: "https://maps.example/static", mapsPageUrl: "https://maps.example/" };
    const location = locationOf(wa({ content: { location: { latitude: 51.5007, longitude: -0.1246 } } }))!;
    expect(staticMapUrl(location, settings)).toBeNull();
    expect(staticMapUrl(location, { ...settings, key: "k" })).toBe("https://maps.example/static?center=51.5007%2C-0.1246&zoom=16&size=240x110&scale=2&key=k");
    expect(mapsPageUrl(location, settings)).toBe("https://maps.example/?q=51.5007%2C-0.1246");
    expect(locationText(location)).toEqual({ name: "Shared location", address: "51.50070, -0.12460" });
    expect(locationOf(wa({ content: { location: { latitude: "1e999", longitude: 0 } } }))).toBeNull();
  });

  it("contact cards and names", () => {
    const card = contactCardOf(wa({ content: { contacts: [{ name: { formatted_name: "Mary Ann Lee" }, phones: [{ phone: "+44 20 7946 0000" }] }, { name: "B" }, { name: "C" }] } }));
    expect(card).toEqual({ name: "Mary Ann Lee", phone: "+44 20 7946 0000", others: 2 });
    expect(splitName("Mary Ann Lee")).toEqual({ firstName: "Mary Ann", lastName: "Lee" });
    expect(splitName("Cher")).toEqual({ firstName: "Cher", lastName: "" });
  });

  it.each([
    ["button", { kind: "button", buttons: [{ title: "Yes" }, { title: "No" }] }, ["Yes", "No"]],
    ["list", { kind: "list", button: "Choose" }, ["Choose"]],
    ["cta_url", { kind: "cta_url", button: "Open", url: "https://a.com" }, ["Open"]],
    ["location request", { kind: "location_request_message" }, ["Send location"]],
  ])("interactive rail for %s", (_name, interactive, titles) => {
    const entry = wa({ messageType: "interactive", content: { interactive } });
    const i = interactiveOf(entry)!;
    expect(railButtons(i).map((b) => b.title)).toEqual(titles);
  });

  it.each([
    ["report.PDF", "PDF", "#e5252a"],
    ["notes.docx", "DOCX", "#2a5699"],
    ["sheet.csv", "CSV", "#1d7044"],
    ["deck.pptx", "PPTX", "#d24726"],
    ["archive.tar.gzip", "GZIP", "#8696a0"],
    ["data.backup", null, "#8696a0"],
    [null, null, "#8696a0"],
  ])("document look of %s", (name, extension, colour) => {
    expect(documentLook(name)).toEqual({ extension, colour });
  });

  it("a picture without words or quote is edge to edge", () => {
    const media = { url: "https://cdn.test/p.jpg", contentType: "image/jpeg" };
    expect(isEdgeToEdge(wa({ messageType: "image", media }))).toBe(true);
    expect(isEdgeToEdge(wa({ messageType: "image", media, body: "caption" }))).toBe(false);
    expect(isEdgeToEdge(wa({ messageType: "image", media, contextWamid: "w0" }))).toBe(false);
    expect(isEdgeToEdge(wa({ messageType: "video" }))).toBe(false);
    expect(isEdgeToEdge(wa({ messageType: "text" }))).toBe(false);
  });
});

describe("assignment sentences", () => {
  const people = new Map([
    ["ann", { name: "Ann Lee", email: null, photoUrl: null }],
    ["sam", { name: "Sam", email: null, photoUrl: null }],
  ]);
  it.each([
    ["conversation_assigned", "me", "me", "You took this conversation", false],
    ["conversation_assigned", "ann", "ann", "Ann Lee took this conversation", false],
    ["conversation_assigned", "ann", "me", "Ann Lee assigned this conversation to you", true],
    ["conversation_assigned", "ann", "sam", "Ann Lee assigned this conversation to Sam", false],
    ["conversation_assigned", "ann", "ghost", "Ann Lee assigned this conversation to someone", false],
    ["conversation_assigned", null, null, "Someone assigned this conversation", false],
    ["conversation_unassigned", "ann", "sam", "Ann Lee unassigned this conversation", false],
    ["conversation_unassigned", "sam", "sam", "Sam returned this to the team", false],
  ])("%s by %s of %s", (eventType, actorUserId, subjectUserId, text, addressed) => {
    expect(assignmentSentence({ eventType, actorUserId, subjectUserId }, people, "me")).toEqual({ text, addressedToViewer: addressed });
  });

  it.each([
    ["unsupported", "calls-only"],
    ["supported", "texting-off"],
    ["enabled", "composer"],
    ["send_only", "composer"],
    [null, "composer"],
  ])("sms status %s gives the footer %s", (status, key) => {
    expect(phoneFooterKey(status)).toBe(key);
  });
});
