import { describe, expect, it } from "vitest";
import { Q } from "@nozbe/watermelondb";
import { database, syncCallLogsFromAPI, type CallHistory, type CallLog } from "../db";
import { useEmptyDatabase } from "../db/testing";
import { callLogFromRecord } from "../sync/callLogRecord";
import { callRowFromRecord } from "./callRow";
import { CALL_STATUSES, classifyCall, otherStatusesCondition, statusConditions, statusLabel, type CallStatusKind } from "./status";

useEmptyDatabase();

describe("classifyCall", () => {
  const base = { isVoicemail: false, outcome: null, missed: false, direction: "incoming", isAiHandled: false, duration: 30, liveSince: 0 };
  it.each<[string, Partial<Parameters<typeof classifyCall>[0]>, string, string]>([
    ["a voicemail beats a quiet outcome", { isVoicemail: true, outcome: "abandoned_menu" }, "voicemail", "Voicemail"],
    ["hung up in the menu", { outcome: "abandoned_menu", missed: true }, "hung_up", "Hung up"],
    ["hung up in the queue", { outcome: "abandoned_queue" }, "hung_up", "Hung up"],
    ["out of hours is not missed", { outcome: "out_of_hours", missed: true }, "not_connected", "Not connected"],
    ["nobody reachable", { outcome: "no_one_reachable" }, "not_connected", "Not connected"],
    ["ended by the flow", { outcome: "ended_by_flow", isAiHandled: true }, "not_connected", "Not connected"],
    ["missed incoming", { missed: true }, "missed", "Missed"],
    ["missed at the call limit", { missed: true, outcome: "call_limit" }, "missed", "Missed · call limit reached"],
    ["missed outgoing is no answer", { missed: true, direction: "outgoing", outcome: "call_limit" }, "no_answer", "No answer"],
    ["missed beats AI", { missed: true, isAiHandled: true }, "missed", "Missed"],
    ["AI participant", { isAiHandled: true }, "ai", "Answered by AI"],
    ["AI outcome", { outcome: "answered_by_ai" }, "ai", "Answered by AI"],
    ["answered with a handler", { handlerName: "  Ann Lee " }, "answered", "Answered by Ann"],
    ["answered without one", { handlerName: "   " }, "answered", "Answered"],
    // An outgoing call nobody picked up may come without `missed`: its length tells.
    ["outgoing, ended at 0 s, with its placer", { direction: "outgoing", duration: 0, handlerName: "Demo User" }, "no_answer", "No answer"],
    ["outgoing, ended at half a second", { direction: "outgoing", duration: 0.5 }, "no_answer", "No answer"],
    ["outgoing without a stored length", { direction: "outgoing", duration: null }, "no_answer", "No answer"],
    ["outgoing, a length that is not a number", { direction: "outgoing", duration: Number.NaN }, "no_answer", "No answer"],
    ["outgoing, 0 s to the AI", { direction: "outgoing", duration: 0, isAiHandled: true }, "no_answer", "No answer"],
    ["outgoing, going on at 0 s", { direction: "outgoing", duration: 0, liveSince: 1_700_000_000_000, handlerName: "Demo User" }, "answered", "Answered by Demo"],
    ["outgoing, lasted a second", { direction: "outgoing", duration: 1, handlerName: "Demo User" }, "answered", "Answered by Demo"],
    ["outgoing, 0 s, nobody reachable", { direction: "outgoing", duration: 0, outcome: "no_one_reachable" }, "not_connected", "Not connected"],
    ["incoming, not missed, 0 s", { duration: 0, handlerName: "Ann Lee" }, "answered", "Answered by Ann"],
  ])("%s", (_, input, kind, label) => {
    const status = classifyCall({ ...base, ...input });
    expect(status.kind).toBe(kind);
    expect(statusLabel(status)).toBe(label);
  });
});

describe("status conditions on the local database", () => {
  const outcomes = [null, "abandoned_menu", "abandoned_queue", "no_one_reachable", "out_of_hours", "ended_by_flow", "call_limit", "answered_by_ai", "completed"];
  // Every combination of voicemail, outcome, missed, direction, AI, length and whether the call is going on.
  const combos = [false, true].flatMap((isVoicemail) =>
    outcomes.flatMap((outcome) =>
      [false, true].flatMap((missed) =>
        (["incoming", "outgoing"] as const).flatMap((direction) =>
          [false, true].flatMap((isAiHandled) =>
            [null, 0.5, 1].flatMap((duration) => [0, 1_700_000_000_000].map((liveSince) => ({ isVoicemail, outcome, missed, direction, isAiHandled, duration, liveSince }))),
          ),
        ),
      ),
    ),
  );
  const calls: CallLog[] = combos.map((c, i) => ({ id: `call-${i}`, time: "", createdAt: 1_700_000_000_000 + i, ...c }));
  const expected = (status: CallStatusKind) => combos.flatMap((c, i) => (classifyCall(c).kind === status ? [`call-${i}`] : [])).sort();
  const found = async (where: Q.Where[]) =>
    (await database.get<CallHistory>("call_history").query(...where).fetch()).map((r) => r.serverId).sort();

  it("selects exactly the calls each status classifies, and the others for is not", async () => {
    await syncCallLogsFromAPI(calls);
    for (const status of CALL_STATUSES) {
      const mine = expected(status);
      expect(mine.length, status).toBeGreaterThan(0);
      expect(await found(statusConditions(status)), status).toEqual(mine);
      const others = calls.map((c) => c.id).filter((id) => !mine.includes(id)).sort();
      expect(await found([otherStatusesCondition(status)]), `not ${status}`).toEqual(others);
    }
  });
});

describe("a service's call record, stored, reads one status in rows and in the status conditions", () => {
  const started = "2026-03-10T12:00:00.000Z";
  const ended = "2026-03-10T12:00:00.400Z";
  const demo = { id: "usr_demo", full_name: "Demo User" };
  const record = (id: string, fields: Record<string, unknown>) => ({
    id, direction: "outbound", created_at: started, started_at: started, ended_at: ended, call_status: "completed", duration: 0, missed: false, is_voicemail: false,
    from_number: { normal: "+15550100100" }, to_number: { normal: "+15550100201" }, user: demo, ...fields,
  });
  const cases: [string, Record<string, unknown>, CallStatusKind, string][] = [
    ["placed, ended at 0 s, not marked missed", {}, "no_answer", "No answer"],
    ["placed, marked missed", { missed: true }, "no_answer", "No answer"],
    ["placed, ringing still (no end yet)", { ended_at: null, call_status: "ringing" }, "no_answer", "No answer"],
    ["placed, picked up and going on", { ended_at: null, call_status: "answered" }, "answered", "Answered by Demo"],
    ["placed, talked 42 s", { duration: 42 }, "answered", "Answered by Demo"],
    ["placed, nobody reachable", { outcome: "no_one_reachable" }, "not_connected", "Not connected"],
    ["taken, 0 s", { direction: "inbound", from_number: { normal: "+15550100201" }, to_number: { normal: "+15550100100" } }, "answered", "Answered by Demo"],
    ["missed while still ringing counts by the other rules", { direction: "inbound", missed: true, ended_at: null, user: null, from_number: { normal: "+15550100201" }, to_number: { normal: "+15550100100" } }, "answered", "Answered"],
  ];

  it.each(cases)("%s", async (name, fields, kind, label) => {
    const id = `rec-${name}`;
    await syncCallLogsFromAPI([callLogFromRecord(record(id, fields), new Date(started))]);
    const [stored] = await database.get<CallHistory>("call_history").query(Q.where("server_id", id)).fetch();
    const raw = (stored as unknown as { _raw: Record<string, unknown> })._raw;
    expect(callRowFromRecord(raw, { contactNames: new Map(), viewerUserId: "usr_demo", canPlayRecordings: true }).status).toEqual({ kind, label });
    for (const status of CALL_STATUSES) {
      const picked = (await database.get<CallHistory>("call_history").query(Q.where("server_id", id), ...statusConditions(status)).fetch()).length;
      expect(picked, status).toBe(status === kind ? 1 : 0);
    }
  });
});
