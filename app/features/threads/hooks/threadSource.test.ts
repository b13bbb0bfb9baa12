// What a thread reads on the memory database: a phone conversation by its
// number and contact, drawn unstarted until the service has one; a teammate
// chat by its direct key likewise; and which chat the team inbox's key opens.
import { firstValueFrom } from "rxjs";
import { describe, expect, it, onTestFinished, vi } from "vitest";
import { syncConversationsFromAPI, syncSmsMessagesFromAPI } from "../../../lib/db";
import { useEmptyDatabase } from "../../../lib/db/testing";
import { observeThread, type ThreadRows } from "./threadSource";
import { teamChatOf } from "./useTeamChat";

useEmptyDatabase();

const OPTIONS = { showActivities: true, teammateCalls: true };
const NEW = "+14155550199";
const at = "2026-03-01T12:00:00.000Z";
const sentText = { id: "sms_1", phone_number_id: "pn_1", direction: "outbound", sender: "user", from_e164: "+15550100100", to_e164: NEW, body: "Hello", status: "sent", created_at: at, updated_at: at };

/** One live subscription: what it has emitted so far. */
function watchThread(key: Parameters<typeof observeThread>[0]) {
  const seen: ThreadRows[] = [];
  const subscription = observeThread(key, OPTIONS).subscribe((rows) => seen.push(rows));
  onTestFinished(() => subscription.unsubscribe());
  return {
    until: (ok: (rows: ThreadRows) => boolean) => vi.waitFor(() => expect(seen.some(ok)).toBe(true)).then(() => seen.at(-1)!),
  };
}

describe("a phone thread by its number and contact", () => {
  it("is unstarted while no conversation exists, then becomes the synced one with its texts", async () => {
    const thread = watchThread({ phone: { phoneNumberId: "pn_1", contactE164: NEW } });
    const first = await thread.until((r) => r.conversation !== null);
    expect(first.conversation).toMatchObject({ serverId: "", kind: "phone", phoneNumberId: "pn_1", contactE164: NEW, unstarted: true });
    expect(first.texts).toEqual([]);

    await syncSmsMessagesFromAPI([sentText]);
    await syncConversationsFromAPI([{ id: "conv_new", kind: "phone", phone_number_id: "pn_1", contact_e164: NEW, folder_id: "fld_open", last_item_at: at }]);
    const started = await thread.until((r) => r.conversation?.unstarted === false && r.texts.length > 0);
    expect(started.conversation).toMatchObject({ serverId: "conv_new", folderId: "fld_open" });
    expect(started.texts.map((t) => t.server_id)).toEqual(["sms_1"]);
  });

  it("finds only that number's conversation with that contact", async () => {
    await syncConversationsFromAPI([
      { id: "conv_other_number", kind: "phone", phone_number_id: "pn_2", contact_e164: NEW },
      { id: "conv_wa", kind: "whatsapp", phone_number_id: "pn_1", contact_e164: NEW },
    ]);
    const rows = await firstValueFrom(observeThread({ phone: { phoneNumberId: "pn_1", contactE164: NEW } }, OPTIONS));
    expect(rows.conversation).toMatchObject({ serverId: "", unstarted: true });
  });

  it("still reads a conversation by its server id, and nothing for an unknown one", async () => {
    await syncConversationsFromAPI([{ id: "conv_ada", kind: "phone", phone_number_id: "pn_1", contact_e164: "+15550100201" }]);
    const [known, unknown] = await Promise.all([
      firstValueFrom(observeThread({ conversationId: "conv_ada" }, OPTIONS)),
      firstValueFrom(observeThread({ conversationId: "contact:pn_1:+15550100201" }, OPTIONS)),
    ]);
    expect(known.conversation).toMatchObject({ serverId: "conv_ada", unstarted: false });
    expect(unknown.conversation).toBeNull();
  });
});

describe("a teammate chat by its direct key", () => {
  it("is unstarted until the chat exists", async () => {
    const thread = watchThread({ directKey: "usr_me:usr_rita" });
    const before = await thread.until((r) => r.conversation !== null);
    expect(before.conversation).toMatchObject({ serverId: "", kind: "team", directKey: "usr_me:usr_rita", unstarted: true });
    await syncConversationsFromAPI([{ id: "conv_rita", kind: "team", direct_key: "usr_me:usr_rita", is_group: false, member_ids: ["usr_me", "usr_rita"] }]);
    const after = await thread.until((r) => r.conversation?.unstarted === false);
    expect(after.conversation).toMatchObject({ serverId: "conv_rita" });
  });
});

describe("which chat the team inbox's key opens", () => {
  const group = { server_id: "conv_group", is_group: true, direct_key: null };
  const sam = { server_id: "conv_sam", is_group: false, direct_key: "usr_me:usr_sam" };
  it.each([
    ["a group by its id", "conv_group", [group], false, { conversationId: "conv_group", teammateUserId: null }],
    ["a teammate with a chat", "usr_sam", [sam], true, { conversationId: null, teammateUserId: "usr_sam" }],
    ["a teammate without a chat", "usr_rita", [], true, { conversationId: null, teammateUserId: "usr_rita" }],
    ["a direct chat by its id", "conv_sam", [sam], false, { conversationId: null, teammateUserId: "usr_sam" }],
    ["the viewer's own id opens nothing", "usr_me", [], true, { conversationId: null, teammateUserId: null }],
    ["an id that is neither opens nothing", "conv_gone", [], false, { conversationId: null, teammateUserId: null }],
  ])("%s", (_name, key, rows, isTeammate, expected) => {
    expect(teamChatOf(key, "usr_me", rows, isTeammate)).toEqual(expected);
  });
});
