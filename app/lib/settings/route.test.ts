import { describe, expect, it } from "vitest";
import { buildPermissions } from "../profile";
import type { FlagName } from "../flags";
import { drillDirection, numberInView, pageKey, routeKey, routeOnOpen, routeSteps, type SettingsPage, type SettingsRoute } from "./route";
import { createSettingsDialogStore, openNumberSetting, openSettings, registerSettingsOpener } from "./settingsDialogStore";
import { SETTINGS_TABS } from "./tabs";

const numberPage: SettingsPage = { kind: "number", id: "n1" };
const voicemail: SettingsPage = { kind: "number-setting", numberId: "n1", setting: "voicemail" };

describe("settings keys", () => {
  it.each<[SettingsPage, string]>([
    [numberPage, "number:n1"],
    [voicemail, "number-setting:n1:voicemail"],
    [{ kind: "sender", id: "s1" }, "sender:s1"],
    [{ kind: "queue", id: null }, "queue:new"],
    [{ kind: "queue-live", id: "q1" }, "queue-live:q1"],
    [{ kind: "role", id: "r1" }, "role:r1"],
  ])("%j → %s", (page, key) => {
    expect(pageKey(page)).toBe(key);
  });

  it("joins the tab and the page keys", () => {
    expect(routeKey({ tab: "numbers", trail: [numberPage, voicemail] })).toBe("numbers/number:n1/number-setting:n1:voicemail");
    expect(routeKey({ tab: "account", trail: [] })).toBe("account");
  });
});

describe("navigate operations", () => {
  const route: SettingsRoute = { tab: "numbers", trail: [numberPage, voicemail], dialog: { kind: "users", numberId: "n1" } };
  it.each<[string, SettingsRoute, Partial<SettingsRoute>]>([
    ["show clears trail and dialog", routeSteps.show(route, "team"), { tab: "team", trail: [], dialog: null }],
    ["open appends", routeSteps.open(route, { kind: "sender", id: "s" }), { trail: [numberPage, voicemail, { kind: "sender", id: "s" }] }],
    ["back drops the last page", routeSteps.back(route), { trail: [numberPage] }],
    ["backTo keeps the first n", routeSteps.backTo(route, 0), { trail: [] }],
    ["openDialog", routeSteps.openDialog(route, { kind: "invite" }), { dialog: { kind: "invite" } }],
    ["closeDialog", routeSteps.closeDialog(route), { dialog: null, trail: [numberPage, voicemail] }],
  ])("%s", (_name, next, expected) => {
    expect(next).toMatchObject(expected);
  });
});

describe("opening the dialog", () => {
  const before: SettingsRoute = { tab: "numbers", trail: [numberPage, voicemail], dialog: { kind: "invite" } };
  it.each<[string, Parameters<typeof routeOnOpen>, SettingsRoute]>([
    ["nothing: the last place, dialog cleared", [before], { tab: "numbers", trail: [numberPage, voicemail], dialog: null }],
    ["a tab: its own page", [before, "numbers"], { tab: "numbers", trail: [], dialog: null }],
    ["a tab and an intent", [before, "numbers", "buy-number"], { tab: "numbers", trail: [], dialog: { kind: "buy-number" } }],
    ["invite-teammate", [before, "team", "invite-teammate"], { tab: "team", trail: [], dialog: { kind: "invite" } }],
    ["an intent alone keeps the place", [before, undefined, "buy-number"], { tab: "numbers", trail: [numberPage, voicemail], dialog: { kind: "buy-number" } }],
    ["a tab with a trail", [before, "numbers", undefined, [numberPage]], { tab: "numbers", trail: [numberPage], dialog: null }],
  ])("%s", (_name, args, expected) => {
    expect(routeOnOpen(...args)).toEqual(expected);
  });

  it("goes through the opener the home registers; mod+, reopens the page it was closed on", () => {
    const store = createSettingsDialogStore();
    const off = registerSettingsOpener((tab, intent, trail) => store.getState().openAt(tab, intent, trail));
    openNumberSetting("n1", "voicemail");
    expect(store.getState().route.trail).toEqual([numberPage, voicemail]);
    store.getState().close();
    openSettings();
    expect(store.getState()).toMatchObject({ open: true, onList: true, route: { tab: "numbers", trail: [numberPage, voicemail] } });
    openSettings("numbers");
    expect(store.getState()).toMatchObject({ onList: false, route: { tab: "numbers", trail: [] } });
    off();
    store.getState().close();
    openSettings("team");
    expect(store.getState().open).toBe(false);
  });
});

describe("drill direction", () => {
  it.each<[string, Pick<SettingsRoute, "tab" | "trail">, Pick<SettingsRoute, "tab" | "trail">, "back" | "in"]>([
    ["Sessions to Account", { tab: "sessions", trail: [] }, { tab: "account", trail: [] }, "back"],
    ["Account to Sessions", { tab: "account", trail: [] }, { tab: "sessions", trail: [] }, "in"],
    ["into a number page", { tab: "numbers", trail: [] }, { tab: "numbers", trail: [numberPage] }, "in"],
    ["back out of it", { tab: "numbers", trail: [numberPage] }, { tab: "numbers", trail: [] }, "back"],
    ["an earlier tab with a longer trail", { tab: "whatsapp", trail: [] }, { tab: "numbers", trail: [numberPage, voicemail] }, "back"],
  ])("%s: %s", (_name, from, to, expected) => {
    expect(drillDirection(from, to)).toBe(expected);
  });
});

describe("the number in view", () => {
  it.each<[string, SettingsRoute, string | null, string | null]>([
    ["the dialog's number first", { tab: "numbers", trail: [numberPage], dialog: { kind: "ring-targets", numberId: "n9" } }, null, "n9"],
    ["the last page's number", { tab: "numbers", trail: [numberPage], dialog: null }, null, "n1"],
    ["a number setting page", { tab: "numbers", trail: [numberPage, { kind: "number-setting", numberId: "n2", setting: "sounds" }], dialog: null }, null, "n2"],
    ["none in view: the last found stays", { tab: "numbers", trail: [], dialog: null }, "n5", "n5"],
    ["a dialog of no number: the last found", { tab: "team", trail: [], dialog: { kind: "invite" } }, "n5", "n5"],
    ["nothing ever", { tab: "team", trail: [{ kind: "sender", id: "s" }], dialog: null }, null, null],
  ])("%s", (_name, route, last, expected) => {
    expect(numberInView(route, last)).toBe(expected);
  });
});

describe("tab conditions", () => {
  const admin = buildPermissions({ isAdmin: true, isOwner: false, permissions: null }, false);
  const member = buildPermissions({ isAdmin: false, isOwner: false, permissions: null }, false);
  const flagsOn = (on: FlagName[]) => (f: FlagName) => on.includes(f);
  const shownTabs = (flags: FlagName[], permissions: typeof admin) => SETTINGS_TABS.filter((t) => t.shown(flagsOn(flags), permissions)).map((t) => t.key);

  it.each<[string, FlagName[], typeof admin, string[]]>([
    ["a member, no flags", [], member, ["account", "preferences", "team", "sessions", "snippets"]],
    ["a member with every flag", ["enable_roles", "enable_whatsapp_web", "enable_public_api_web", "dev_tools_enabled"], member, ["account", "preferences", "team", "sessions", "snippets", "developer"]],
    ["an admin, no flags", [], admin, ["account", "preferences", "team", "sessions", "numbers", "groups", "sounds", "snippets", "billing"]],
    [
      "an admin with every flag",
      [
        "enable_roles",
        "enable_compliance_m2",
        "enable_sms_registration_web",
        "enable_sender_ids_web",
        "enable_byo_trunks",
        "enable_whatsapp_web",
        "enable_call_queues",
        "enable_desk_phones",
        "enable_public_api_web",
        "dev_tools_enabled",
      ],
      admin,
      SETTINGS_TABS.map((t) => t.key),
    ],
  ])("%s", (_name, flags, permissions, expected) => {
    expect(shownTabs(flags, permissions)).toEqual(expected);
  });

  it("numbers and sounds show for someone who only sets numbers up", () => {
    const setter = buildPermissions({ isAdmin: false, isOwner: false, permissions: ["edit_call_flows"] }, true);
    expect(shownTabs(["enable_roles"], setter)).toEqual(["account", "preferences", "team", "sessions", "numbers", "sounds", "snippets"]);
  });
});
