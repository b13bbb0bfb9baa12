import { Q } from "@nozbe/watermelondb";
import { beforeEach, describe, expect, it, vi } from "vitest";
import * as api from "../../../lib/api";
import { ApiError } from "../../../lib/api";
import { database, type Notification } from "../../../lib/db";
import { useEmptyDatabase } from "../../../lib/db/testing";
import { syncNotificationsFromSync } from "../../../lib/sync/notificationOperations";
import { currentToast } from "../../../ui/foundations/toastStore";
import { dismissNotification, markAllNotificationsRead, markNotificationsRead, setCommentSeenMarker } from "./notificationActions";

vi.mock("../../../lib/api", async (original) => {
  const actual = await original<typeof import("../../../lib/api")>();
  return { ...actual, updateNotification: vi.fn(), markAllRead: vi.fn() };
});
const updateNotification = vi.mocked(api.updateNotification);
const markAllRead = vi.mocked(api.markAllRead);

useEmptyDatabase();

const ok = () => Promise.resolve({ success: true, data: {} }) as never;
const refused = (detail = "Nope") =>
  Promise.reject(new ApiError({ method: "PATCH", url: "/notifications/x" } as never, { url: "/x", status: 500, statusText: "", body: { errors: [{ detail }] } }, "Internal server error")) as never;

function notification(id: string, extra: Record<string, unknown> = {}) {
  return { id, type: "mention", category: "comments", priority: "normal", actor_kind: "user", actor_user_id: "u2", object_type: "conversation", object_id: "conv1", target_type: "sms_message", target_id: `sms_${id}`, phone_number_id: "pn1", data: { snippet: "hi" }, group_key: id, read_at: null, dismissed_at: null, created_at: "2026-01-01T10:00:00Z", ...extra };
}

async function stamps() {
  const rows = await database.get<Notification>("notifications").query(Q.sortBy("server_id", Q.asc)).fetch();
  return Object.fromEntries(rows.map((r) => [r._getRaw("server_id") as string, { read: r._getRaw("read_at") !== null, dismissed: r._getRaw("dismissed_at") !== null }]));
}

beforeEach(() => {
  vi.clearAllMocks();
  setCommentSeenMarker(null);
});

describe("marking notifications read", () => {
  it("undoes only the row whose PATCH was refused", async () => {
    await syncNotificationsFromSync([notification("n1"), notification("n2"), notification("n3")]);
    updateNotification.mockImplementation(((id: string) => (id === "n2" ? refused() : ok())) as never);
    await markNotificationsRead(["n1", "n2", "n3"]);
    expect(await stamps()).toEqual({ n1: { read: true, dismissed: false }, n2: { read: false, dismissed: false }, n3: { read: true, dismissed: false } });
    expect(updateNotification).toHaveBeenCalledWith("n1", { read: true });
    // Read refusals are silent.
    expect(currentToast()?.message ?? null).not.toBe("Couldn't mark that as read");
  });

  it("sends nothing for rows that were already read, and marks mention comments seen", async () => {
    const seen = vi.fn();
    setCommentSeenMarker(seen);
    await syncNotificationsFromSync([notification("n1", { read_at: "2026-01-01T11:00:00Z" }), notification("n2"), notification("n3", { type: "assignment", target_id: null })]);
    updateNotification.mockImplementation(ok);
    await markNotificationsRead(["n1", "n2", "n3"]);
    expect(updateNotification.mock.calls.map((c) => c[0]).sort()).toEqual(["n2", "n3"]);
    expect(seen.mock.calls.map((c) => c[0]).sort()).toEqual(["comments:sms_n1", "comments:sms_n2"]);
  });
});

describe("mark all read", () => {
  it("puts back exactly the rows it changed when the service refuses", async () => {
    await syncNotificationsFromSync([notification("n1", { read_at: "2026-01-01T11:00:00Z" }), notification("n2"), notification("n3")]);
    markAllRead.mockImplementation(() => refused("Service down"));
    const result = await markAllNotificationsRead();
    expect(result).toEqual({ success: false, error: "Service down" });
    expect(await stamps()).toEqual({ n1: { read: true, dismissed: false }, n2: { read: false, dismissed: false }, n3: { read: false, dismissed: false } });
    expect(currentToast()?.message).toBe("Service down");
  });

  it("keeps everything read when the service agrees", async () => {
    await syncNotificationsFromSync([notification("n1"), notification("n2")]);
    markAllRead.mockImplementation(ok);
    expect(await markAllNotificationsRead()).toEqual({ success: true });
    expect(Object.values(await stamps()).every((s) => s.read)).toBe(true);
  });
});

describe("dismiss", () => {
  it.each([
    ["an already dismissed row", [notification("n1", { dismissed_at: "2026-01-01T11:00:00Z", read_at: "2026-01-01T11:00:00Z" })], "n1"],
    ["a row that is not here", [], "n9"],
  ])("succeeds without a service call for %s", async (_name, rows, id) => {
    await syncNotificationsFromSync(rows);
    expect(await dismissNotification(id)).toEqual({ success: true });
    expect(updateNotification).not.toHaveBeenCalled();
  });

  it("puts the previous stamps back and says so when refused", async () => {
    await syncNotificationsFromSync([notification("n1")]);
    updateNotification.mockImplementation(() => refused("Gone wrong"));
    expect(await dismissNotification("n1")).toEqual({ success: false, error: "Gone wrong" });
    expect(updateNotification).toHaveBeenCalledWith("n1", { read: true, dismissed: true });
    expect(await stamps()).toEqual({ n1: { read: false, dismissed: false } });
    expect(currentToast()?.message).toBe("Gone wrong");
  });

  it("keeps an earlier read time", async () => {
    await syncNotificationsFromSync([notification("n1", { read_at: "2026-01-01T11:00:00.000Z" })]);
    updateNotification.mockImplementation(ok);
    await dismissNotification("n1");
    const row = (await database.get<Notification>("notifications").query().fetch())[0]!;
    expect(row._getRaw("read_at")).toBe("2026-01-01T11:00:00.000Z");
    expect(row._getRaw("dismissed_at")).not.toBeNull();
  });
});
