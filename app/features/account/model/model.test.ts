import { describe, expect, it } from "vitest";
import { cropPlan, rotatedBox, turned, clampZoom } from "./cropPhoto";
import { deviceLabel, joinLabels } from "./deviceLabel";
import { fallbackCountry, fallbackToSave } from "./fallbackNumber";
import { ringDevices, ringSummary, switchedList } from "./ringDevices";
import { sessionIdFromToken } from "./sessionToken";
import { searchSessions, sessionTimeText, unexpiredSessions, type SessionEntry } from "./sessions";

const UA = {
  edge: "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Safari/537.36 Edg/126.0",
  opera: "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_5) AppleWebKit/537.36 Chrome/126.0 Safari/537.36 OPR/111.0",
  chromeIos: "Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15 CriOS/126.0 Mobile/15E148 Safari/604.1",
  firefoxIos: "Mozilla/5.0 (iPad; CPU OS 17_5 like Mac OS X) AppleWebKit/605.1.15 FxiOS/127.0 Mobile/15E148 Safari/605.1.15",
  firefox: "Mozilla/5.0 (X11; Linux x86_64; rv:128.0) Gecko/20100101 Firefox/128.0",
  chromeAndroid: "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Chrome/126.0 Mobile Safari/537.36",
  safari: "Mozilla/5.0 (Macintosh; Intel Mac OS X 14_5) AppleWebKit/605.1.15 Version/17.5 Safari/605.1.15",
};

describe("device labels", () => {
  it.each<[string | null, string | null, string]>([
    ["ios", UA.firefox, "iPhone or iPad"],
    ["android", null, "Android phone"],
    ["macos", null, "Mac app"],
    ["windows", null, "Windows app"],
    ["script", "curl/8", "API script"],
    ["web", UA.edge, "Edge on Windows"],
    ["web", UA.opera, "Opera on macOS"],
    ["web", UA.chromeIos, "Chrome on iOS"],
    ["web", UA.firefoxIos, "Firefox on iOS"],
    ["web", UA.firefox, "Firefox on Linux"],
    // "Linux; Android" names Android only because Android is tested before Linux.
    ["web", UA.chromeAndroid, "Chrome on Android"],
    ["web", UA.safari, "Safari on macOS"],
    ["web", "SomeBot Firefox/1", "Firefox"],
    ["web", "Thing (Windows)", "Windows"],
    ["web", "", "Browser"],
    [null, null, "Browser"],
  ])("%s %s → %s", (type, agent, label) => {
    expect(deviceLabel(type, agent)).toBe(label);
  });

  it.each<[string[], string]>([
    [[], ""],
    [["A"], "A"],
    [["A", "B"], "A and B"],
    [["A", "B", "C"], "A, B and C"],
    [["A", "B", "C", "D"], "A, B, C and D"],
  ])("joins %j as %s", (labels, text) => {
    expect(joinLabels(labels)).toBe(text);
  });
});

const b64 = (v: unknown) => btoa(JSON.stringify(v)).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");

describe("current session id from the token", () => {
  it.each<[string, string | null | undefined, string | null]>([
    ["a good token", `h.${b64({ sub: "usr_1", session_id: "ses_1" })}.sig`, "ses_1"],
    ["unicode claims", `h.${btoa(unescape(encodeURIComponent(JSON.stringify({ sub: "usr_é", session_id: "ses_ü" })))).replace(/=+$/, "")}.s`, "ses_ü"],
    ["two parts", `h.${b64({ sub: "u", session_id: "s" })}`, null],
    ["four parts", `h.${b64({ sub: "u", session_id: "s" })}.s.x`, null],
    ["bad base64", "h.%%%.s", null],
    ["base64 of no JSON", `h.${btoa("not json")}.s`, null],
    ["a numeric session id", `h.${b64({ sub: "u", session_id: 42 })}.s`, null],
    ["no sub", `h.${b64({ session_id: "s" })}.s`, null],
    ["a JSON list", `h.${b64(["s"])}.s`, null],
    ["no token", null, null],
    ["an old random token", "q1w2e3r4t5y6", null],
  ])("%s", (_name, token, id) => {
    expect(sessionIdFromToken(token)).toBe(id);
  });
});

const NOW = Date.parse("2026-06-10T12:00:00Z");
const iso = (msAgo: number) => new Date(NOW - msAgo).toISOString();
const session = (id: string, clientType: string, userAgent: string | null, over: Partial<SessionEntry> = {}): SessionEntry => ({
  id,
  clientType,
  appVersion: null,
  userAgent,
  ipAddress: "192.0.2.1",
  signedInAt: iso(60_000),
  lastUsedAt: iso(60_000),
  expiresAt: iso(-86_400_000),
  label: deviceLabel(clientType, userAgent),
  ...over,
});

describe("ring devices", () => {
  const sessions = unexpiredSessions(
    [
      session("w1", "web", UA.firefox, { signedInAt: iso(3_000) }),
      session("w2", "web", UA.edge, { signedInAt: iso(2_000) }),
      session("win", "windows", null, { signedInAt: iso(1_000) }),
      session("scr", "script", "curl"),
      session("old", "android", null, { expiresAt: iso(1) }),
    ],
    NOW,
  );

  it("keeps one device per type, the current one replacing its type's earlier session; scripts and expired ones out", () => {
    expect(ringDevices(sessions, "w1")).toEqual([
      { clientType: "windows", label: "Windows app", current: false },
      { clientType: "web", label: "Firefox on Linux", current: true },
    ]);
    // Not current: the first session of the type stays (newest first).
    expect(ringDevices(sessions, null).map((d) => d.label)).toEqual(["Windows app", "Edge on Windows"]);
  });

  it.each<[string[], string, string]>([
    [[], "Ringing on 2 devices", "Windows app and Firefox on Linux"],
    [["web"], "Ringing on 1 device", "Windows app"],
    [["web", "windows"], "Nothing rings: all your devices are off", "Turn on at least one to be rung."],
  ])("disabled %j", (disabled, title, description) => {
    expect(ringSummary(ringDevices(sessions, "w1"), disabled)).toEqual({ title, description });
  });

  it.each<[string[], string, boolean, string[]]>([
    [[], "web", false, ["web"]],
    [["web", "ios"], "web", true, ["ios"]],
    [["web"], "web", false, ["web"]],
  ])("switching %j %s on=%s", (before, type, on, after) => {
    expect(switchedList(before, type, on)).toEqual(after);
  });
});

describe("sessions list", () => {
  it.each<[string | null, string]>([
    [iso(30_000), "Just now"],
    [iso(59 * 60_000), "59m ago"],
    [iso(90 * 60_000), "2h ago"],
    [iso(23 * 3_600_000 + 20 * 60_000), "23h ago"],
    [null, "Unknown"],
    ["garbage", "Unknown"],
  ])("%s → %s", (at, text) => {
    expect(sessionTimeText(at, NOW, "en-US")).toBe(text);
  });

  it("searches the label and address together", () => {
    const list = [session("a", "windows", null, { ipAddress: "10.0.0.1" }), session("b", "ios", null, { ipAddress: null })];
    expect(searchSessions(list, " windows app 10.0 ").map((s) => s.id)).toEqual(["a"]);
    expect(searchSessions(list, "IPHONE").map((s) => s.id)).toEqual(["b"]);
  });
});

describe("fallback number", () => {
  it.each<[string[], string]>([
    [["+15550100100", "+442071838750", "+442071838751"], "GB"],
    [["+442071838750", "+15550100100"], "GB"],
    [["+15550100100", "+442071838750"], "US"],
    [[], "US"],
  ])("country of %j is %s", (numbers, country) => {
    expect(fallbackCountry(numbers)).toBe(country);
  });

  it.each<[string, boolean, string | null, string, string, string | null | undefined]>([
    ["forwarding off", false, "+14155550100", "US", "", undefined],
    ["emptied while saved", true, "+14155550100", "US", " ", null],
    ["empty, nothing saved", true, null, "US", "", undefined],
    ["a new valid number", true, "+14155550100", "US", "(415) 555-0199", "+14155550199"],
    ["the saved number again", true, "+14155550100", "US", "415 555 0100", undefined],
    ["not valid", true, null, "US", "555", undefined],
  ])("%s", (_name, enabled, saved, iso2, national, expected) => {
    expect(fallbackToSave(enabled, saved, iso2, national)).toBe(expected);
  });
});

describe("photo crop", () => {
  it.each<[number, { width: number; height: number }]>([
    [0, { width: 4000, height: 3000 }],
    [90, { width: 3000, height: 4000 }],
    [180, { width: 4000, height: 3000 }],
    [270, { width: 3000, height: 4000 }],
  ])("the box at %i°", (deg, box) => {
    expect(rotatedBox(4000, 3000, deg)).toEqual(box);
  });

  it.each<[{ width: number; height: number }, { width: number; height: number; scale: number }]>([
    [{ width: 3000, height: 3000 }, { width: 512, height: 512, scale: 512 / 3000 }],
    [{ width: 400, height: 400 }, { width: 400, height: 400, scale: 1 }],
    [{ width: 512, height: 512 }, { width: 512, height: 512, scale: 1 }],
    [{ width: 2000, height: 1000 }, { width: 512, height: 256, scale: 0.256 }],
  ])("caps an area of %j", (area, out) => {
    expect(cropPlan({ width: 4000, height: 3000 }, { x: 0, y: 0, ...area }, 90)).toMatchObject(out);
  });

  it.each<[number, 90 | -90, number]>([
    [0, -90, 270],
    [270, 90, 0],
    [90, 90, 180],
  ])("turns %i by %i to %i", (from, by, to) => {
    expect(turned(from, by)).toBe(to);
  });

  it.each<[number, number]>([
    [0.5, 1],
    [3.4, 3],
    [1.234, 1.23],
  ])("zoom %f → %f", (z, out) => {
    expect(clampZoom(z)).toBe(out);
  });
});
