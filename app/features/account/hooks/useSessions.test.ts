import { describe, expect, it } from "vitest";
import { database, syncSessionsFromAPI, type Session } from "../../../lib/db";
import { useEmptyDatabase } from "../../../lib/db/testing";
import { revokeSessionById } from "./useSessions";

useEmptyDatabase();

const rows = async () => (await database.get<Session>("sessions").query().fetch()).map((s) => s.serverId).sort();

describe("signing a device out", () => {
  it("deletes the local row on success, keeps it on a refusal, and refuses a second sign-out while one runs", async () => {
    await syncSessionsFromAPI([
      { id: "ses_a", user_id: "u", client_type: "web", last_used_at: "2026-01-01T00:00:00Z", expires_at: "2027-01-01T00:00:00Z" },
      { id: "ses_b", user_id: "u", client_type: "ios", last_used_at: "2026-01-01T00:00:00Z", expires_at: "2027-01-01T00:00:00Z" },
    ]);
    let answer: (v: unknown) => void = () => {};
    const held = revokeSessionById("ses_a", () => new Promise((resolve) => (answer = resolve)));
    expect(await revokeSessionById("ses_b", async () => ({ success: true }))).toEqual({ success: false, error: "Sign out already in progress" });
    answer({ success: true, data: { id: "ses_a" } });
    expect(await held).toMatchObject({ success: true });
    expect(await rows()).toEqual(["ses_b"]);
    expect(await revokeSessionById("ses_b", async () => ({ success: false, message: "No such session for this user" }))).toEqual({ success: false, error: "No such session for this user" });
    expect(await revokeSessionById("ses_b", async () => Promise.reject(new Error("offline")))).toMatchObject({ success: false });
    expect(await rows()).toEqual(["ses_b"]);
  });
});
