import { describe, expect, it } from "vitest";
import type { Model } from "@nozbe/watermelondb";
import { database } from "../database";
import { useEmptyDatabase } from "../testing";
import type { PhoneNumber, TeamUser } from "../models";
import { deleteSound, syncSoundsFromAPI, fetchAndStoreCalendars, fetchAndStoreTeamSounds, fetchAndStoreVoicemailConfigs } from "./teamMedia";
import { deleteTimezone } from "./timezones";
import {
  fetchAndReplaceTeamUsers,
  setTeamUserExtension,
  sortTeamUsers,
  syncTeamUsersFromAPIResponse,
  syncTeamUsersFromSync,
} from "./teamUsers";
import { syncPhoneNumberBusinessHoursFromAPI, businessHoursToService, getBusinessHoursByPhoneNumber, syncPhoneNumberDetailsFromAPI } from "./phoneNumbers";
import { upsertBalance, getBalance } from "./singleRows";
import { defaultRingToneUrl } from "./ringTones";
import { syncWhatsappMessagesFromAPI } from "./messages";
import { cacheReceptionistCatalogs, aiReceptionistToService, upsertAiReceptionist } from "./receptionist";
import type { RingTone } from "../models";
import { syncConversationsFromAPI, deleteWhatsappConversationsBySender } from "./conversations";
import { deleteWhatsappSenderById, syncWhatsappSendersFromAPI } from "./messages";

useEmptyDatabase();

const count = (table: string) => database.get<Model>(table).query().fetchCount();
const member = (id: string, extra: Record<string, unknown> = {}) => ({ id, team_id: "t", user_id: `u-${id}`, email: `${id}@x`, role: "member", ...extra });

describe("one-row deletes that must find their row", () => {
  it.each([
    ["sounds", () => deleteSound("missing"), "Sound with id missing not found"],
    ["timezones", () => deleteTimezone("missing"), "Timezone with id missing not found"],
  ])("%s", async (_t, run, message) => {
    await syncSoundsFromAPI([{ id: "s1", name: "a" }]);
    await expect(run()).rejects.toThrow(message);
    expect(await count("sounds")).toBe(1);
  });
});

describe("team members", () => {
  it("replaces every member with the service's list", async () => {
    await syncTeamUsersFromSync([member("a"), member("b")]);
    expect(await syncTeamUsersFromAPIResponse([member("b", { name: "Bea" }), member("c")])).toEqual({ totalCount: 2 });
    const rows = await database.get<TeamUser>("team_users").query().fetch();
    expect(rows.map((r) => r.serverId).sort()).toEqual(["b", "c"]);
  });

  it.each([
    ["an empty list", []],
    ["a list with an unreadable user", [member("b"), { name: "no id" }]],
  ])("keeps the members it cannot account for on %s", async (_name, users) => {
    await syncTeamUsersFromSync([member("a"), member("b")]);
    await syncTeamUsersFromAPIResponse(users);
    expect(await count("team_users")).toBe(2);
  });

  it("fetches and replaces, failing with the reply's message or the fixed text", async () => {
    await expect(fetchAndReplaceTeamUsers(async () => ({ success: false, message: "Forbidden - Admin access required" }))).rejects.toThrow(
      "Forbidden - Admin access required",
    );
    await expect(fetchAndReplaceTeamUsers(async () => ({ success: true }))).rejects.toThrow("Failed to fetch team users");
    expect(await fetchAndReplaceTeamUsers(async () => ({ success: true, data: [member("a")] }))).toEqual({ totalCount: 1 });
  });

  it("clears an extension given as empty text and sorts by name, else e-mail", async () => {
    await syncTeamUsersFromSync([member("a", { extension: "12", name: "zed" }), member("b", { email: "Amy@x", name: null })]);
    await setTeamUserExtension("u-a", "");
    const rows = await database.get<TeamUser>("team_users").query().fetch();
    expect(rows.find((r) => r.serverId === "a")!.extension).toBeNull();
    expect(sortTeamUsers(rows).map((r) => r.serverId)).toEqual(["b", "a"]);
  });
});

describe("fetch and store", () => {
  it("stores calendars, sounds and voicemail configs from their lists", async () => {
    await fetchAndStoreCalendars(async () => ({ success: true, data: [{ id: "cal", provider: "calcom" }] }));
    expect(await fetchAndStoreTeamSounds(async () => ({ success: true, data: { voicemails: [{ id: "s" }] } }))).toEqual({ totalCount: 1 });
    expect(await fetchAndStoreVoicemailConfigs(async () => ({ success: true, data: {} }))).toEqual({ totalCount: 0 });
    expect([await count("calendar_connections"), await count("sounds")]).toEqual([1, 1]);
    await expect(fetchAndStoreCalendars(async () => ({ success: true }))).rejects.toThrow("Failed to load calendars");
  });
});

describe("per-table mapping", () => {
  it("keeps one business-hours row per phone number", async () => {
    expect(await syncPhoneNumberBusinessHoursFromAPI({ id: "h1", phone_number_id: "p", enabled: true, days: [1] })).toBe(true);
    expect(await syncPhoneNumberBusinessHoursFromAPI({ id: "h2", phone_number_id: "p", enabled: false, days: [2] })).toBe(false);
    expect(await count("phone_number_business_hours")).toBe(1);
    const row = await getBusinessHoursByPhoneNumber("p");
    expect(row!.serverId).toBe("h1");
    expect(businessHoursToService(row!)).toMatchObject({ enabled: false, days: [2], special_dates: [], out_of_hours_action: { type: "end_call" } });
  });

  it("stores detailed phone numbers with ring targets defaulting to an empty list", async () => {
    await syncPhoneNumberDetailsFromAPI([{ id: "p", phone_number: "+1", users: [{ id: "u" }] }]);
    const [row] = await database.get<PhoneNumber>("phone_numbers").query().fetch();
    expect(row!.ringTargets).toBe("[]");
    expect(row!.getUsersArray()).toEqual([{ id: "u" }]);
    expect(row!.hasDetails()).toBe(true);
  });

  it("keeps the balance in one row, overwriting the team only when given", async () => {
    await upsertBalance([{ team_id: "t1", balance_usd: "1.00" }]);
    await upsertBalance([{ balance_usd: "9.00" }, { team_id: null, balance_usd: 2.5, included_left_usd: "3" }]);
    const row = await getBalance();
    expect(await count("balance")).toBe(1);
    expect([row!.teamId, row!.balanceUsd, row!.includedLeftUsd, row!.includedResetsAt]).toEqual(["t1", "2.5", "3", null]);
  });

  it("gathers WhatsApp media and content under the screens' keys", async () => {
    await syncWhatsappMessagesFromAPI([
      {
        id: "w",
        media: { id: "m", url: "https://x/m", content_type: "image/png" },
        contacts: [],
        reaction: { message_wamid: "wm", emoji: "👍" },
        quoted: { body: "q", message_type: "text", outbound: true },
      },
    ]);
    const [row] = await database.get<import("../models").WhatsappMessage>("whatsapp_messages").query().fetch();
    expect(row!.messageType).toBe("text");
    expect(row!.media).toEqual({ id: "m", url: "https://x/m", contentType: "image/png", name: null });
    expect(row!.content).toEqual({ reaction: { messageWamid: "wm", emoji: "👍" }, quoted: { body: "q", messageType: "text", outbound: true } });
  });

  it("reads receptionists back in the service's shape", async () => {
    const row = await upsertAiReceptionist({ id: "r", phone_number_id: "p", created_at: "2024-01-01T00:00:00Z" });
    expect(aiReceptionistToService(row!)).toMatchObject({ speaking_speed: "normal", created_at: "2024-01-01T00:00:00Z", first_message_no_answer: null });
  });

  it("caches catalogues per phone number and ignores a call without one", async () => {
    await cacheReceptionistCatalogs("p", { a: 1 });
    await cacheReceptionistCatalogs("p", { a: 2 });
    await cacheReceptionistCatalogs("", { a: 3 });
    expect(await count("ai_receptionist_catalogs")).toBe(1);
  });
});

describe("default ring tone", () => {
  const tone = (platform: string, isDefault: boolean, sortOrder: number, url: string) => ({ platform, isDefault, sortOrder, url }) as RingTone;
  it.each([
    ["the platform's own default", [tone("all", true, 0, "all-default"), tone("web", true, 5, "web-default")], "web-default"],
    ["else the first default", [tone("web", false, 0, "first"), tone("all", true, 1, "all-default")], "all-default"],
    ["else the first tone", [tone("desktop", true, 0, "other"), tone("web", false, 2, "b"), tone("all", false, 1, "a")], "a"],
    ["none", [], null],
  ])("%s", (_name, tones, expected) => {
    expect(defaultRingToneUrl(tones, "web")).toBe(expected);
  });
});

describe("scoped deletes with more than one condition", () => {
  it("deletes a sender's WhatsApp conversations only, and a sender scope removes the sender itself", async () => {
    await syncConversationsFromAPI([
      { id: "w", kind: "whatsapp", whatsapp_sender_id: "s1" },
      { id: "p", kind: "phone", whatsapp_sender_id: "s1" },
    ]);
    expect(await deleteWhatsappConversationsBySender("s1")).toBe(1);
    expect(await deleteWhatsappConversationsBySender(undefined)).toBe(0);
    expect(await count("conversations")).toBe(1);

    await syncWhatsappSendersFromAPI([{ id: "s1" }, { id: "s2" }]);
    expect(await deleteWhatsappSenderById("s1")).toBe(1);
    expect(await deleteWhatsappSenderById("")).toBe(0);
    expect(await count("whatsapp_senders")).toBe(1);
  });
});
