import { describe, expect, it } from "vitest";
import type { MicPermission } from "../engine/types";
import { blockedKind, blockedText, micHostTexts, type MicHost } from "./blockedKind";

const error = (code: string) => ({ code, title: "T", detail: `detail of ${code}` });
const base = { canManageBilling: false, canManageNumbers: false, permission: null as MicPermission | null, requestFailed: false };

describe("the kind of a blocked call", () => {
  it.each([
    ["insufficient_funds", { canManageBilling: true }, "add_funds", "detail of insufficient_funds"],
    ["insufficient_funds", {}, "ask_admin", "Your team is out of balance. Ask an admin to add funds, then try again."],
    ["unverified_limit", { canManageNumbers: true }, "verify", "detail of unverified_limit"],
    ["unverified_limit", { canManageBilling: true }, "ask_admin_verify", "Your account isn't verified yet. Ask an admin to upload your documents, then try again."],
    ["mic_blocked", { permission: "denied" }, "mic_denied", micHostTexts("browser").denied],
    ["mic_blocked", { permission: "granted" }, "mic_held", micHostTexts("browser").held],
    ["mic_blocked", { permission: "granted", requestFailed: true }, "mic_denied", micHostTexts("browser").denied],
    ["mic_blocked", { permission: null }, "explained", "detail of mic_blocked"],
    ["mic_blocked", { permission: "prompt" }, "ask_mic", "detail of mic_blocked"],
    ["mic_blocked", { permission: "unknown" }, "ask_mic", "detail of mic_blocked"],
    ["mic_busy", { permission: "denied" }, "explained", "detail of mic_busy"],
    ["policy", { canManageBilling: true }, "explained", "detail of policy"],
  ] as const)("%s with %j is %s", (code, inputs, kind, text) => {
    const chosen = blockedKind({ ...base, ...inputs, error: error(code) });
    expect(chosen).toBe(kind);
    expect(blockedText(chosen, error(code), "browser")).toBe(text);
  });

  it.each([
    ["browser", false],
    ["mac_shell", true],
    ["windows_shell", true],
  ] as [MicHost, boolean][])("in the %s the denied and held texts are the same: %s", (host, same) => {
    const texts = micHostTexts(host);
    expect(texts.denied === texts.held).toBe(same);
  });

  it("names the host's own settings", () => {
    expect(micHostTexts("windows_shell").denied).toContain("Settings → Privacy & security → Microphone");
    expect(micHostTexts("mac_shell").denied).toContain("System Settings → Privacy & Security → Microphone");
  });
});
