import { describe, expect, it } from "vitest";
import { database } from "../database";
import { useEmptyDatabase } from "../testing";
import type { CallHistory } from "../models";
import { backfillCallHistoryContacts, syncCallLogsFromAPI, deleteInternalCallLogs, getLastOutboundNumber } from "./callHistory";
import { syncContactsFromAPI, deleteContactsBatch } from "./contacts";
import { transcriptText, type CallLog } from "./callLog";

useEmptyDatabase();

const call = (id: string, extra: Partial<CallLog> = {}): CallLog => ({
  id,
  direction: "incoming",
  time: "now",
  createdAt: "2024-05-01T10:00:00Z",
  phoneE164: "+15550001",
  formattedNumber: "(555) 0001",
  kind: "phone",
  ...extra,
});

const calls = () => database.get<CallHistory>("call_history").query().fetch();
const contactCopies = async () => (await calls()).map((c) => c.serverContact);

describe("call history store", () => {
  it("maps the call-log shape: times, defaults, recording url and call user id", async () => {
    await syncCallLogsFromAPI([call("k1", { recordingUrl: "", callUser: { id: "u9", name: "Bo" }, transcript: { text: "  hi  " } })]);
    const [row] = await calls();
    const t = Date.parse("2024-05-01T10:00:00Z");
    expect(row!.createdAt.getTime()).toBe(t);
    expect(row!.updatedAt.getTime()).toBe(t);
    expect([row!.missed, row!.isVoicemail, row!.isAiHandled]).toEqual([false, false, false]);
    expect(row!.recordingUrl).toBeNull();
    expect(row!.callUserId).toBe("u9");
    expect(row!.callUser).toEqual({ id: "u9", name: "Bo" });
    expect(row!.transcriptText).toBe("hi");
    expect(row!.apiCreatedAt).toBeNull();
  });

  it.each([
    [{ text: " a " }, "a"],
    [{ text: "", segments: [{ text: " one" }, { text: "two " }] }, "one two"],
    [{ segments: [{ text: " " }] }, null],
    [null, null],
  ])("transcript text of %j", (transcript, expected) => {
    expect(transcriptText(transcript)).toBe(expected);
  });

  it("deletes only calls between teammates as internal calls", async () => {
    await syncCallLogsFromAPI([call("k1"), call("k2", { kind: "internal" })]);
    expect(await deleteInternalCallLogs()).toBe(1);
    expect((await calls()).map((c) => c.serverId)).toEqual(["k1"]);
  });

  it("finds the number of the newest outgoing call", async () => {
    expect(await getLastOutboundNumber()).toBeNull();
    await syncCallLogsFromAPI([
      call("k1", { direction: "outgoing", phoneE164: "+1old", createdAt: "2024-01-01T00:00:00Z" }),
      call("k2", { direction: "outgoing", phoneE164: "+1new", createdAt: "2024-03-01T00:00:00Z" }),
      call("k3", { direction: "incoming", phoneE164: "+1in", createdAt: "2024-04-01T00:00:00Z" }),
    ]);
    expect(await getLastOutboundNumber()).toBe("+1new");
  });
});

describe("contact copies on call rows", () => {
  const contact = { id: "c1", team_id: "t", first_name: "Ada", phone_e164: "+15550001", company: "X" };

  it("sets the copy on every call of the number, leaves it alone when unchanged, clears it on delete", async () => {
    await syncCallLogsFromAPI([call("k1"), call("k2"), call("k3"), call("other", { phoneE164: "+19999" })]);
    const before = (await calls()).find((c) => c.serverId === "k1")!.updatedAt.getTime();

    await syncContactsFromAPI([contact]);
    const copy = { id: "c1", first_name: "Ada", last_name: "", phone_e164: "+15550001" };
    expect((await calls()).filter((c) => c.serverId !== "other").map((c) => c.serverContact)).toEqual([copy, copy, copy]);
    // The service's time on the call row is kept.
    expect((await calls()).find((c) => c.serverId === "k1")!.updatedAt.getTime()).toBe(before);

    expect(await backfillCallHistoryContacts([contact])).toBe(0);

    await deleteContactsBatch(["c1"]);
    expect(await contactCopies()).toEqual([null, null, null, null]);
  });

  it("lets the last contact of a number win", async () => {
    await syncCallLogsFromAPI([call("k1")]);
    const changed = await backfillCallHistoryContacts([
      { id: "a", phone_e164: "+15550001", first_name: "A" },
      { id: "b", phone_e164: "+15550001", first_name: "B" },
    ]);
    expect(changed).toBe(1);
    expect(await contactCopies()).toEqual([{ id: "b", first_name: "B", last_name: "", phone_e164: "+15550001" }]);
  });
});
