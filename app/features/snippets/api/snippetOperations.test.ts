import { beforeEach, describe, expect, it, vi } from "vitest";

const api = vi.hoisted(() => ({ createSnippet: vi.fn(), updateSnippet: vi.fn(), deleteSnippet: vi.fn() }));
const db = vi.hoisted(() => ({ upsertSnippet: vi.fn(async () => null), deleteSnippetLocal: vi.fn(async () => 1) }));
vi.mock("../../../lib/api", async (original) => ({ ...(await original<typeof import("../../../lib/api")>()), ...api }));
vi.mock("../../../lib/db", async (original) => ({ ...(await original<typeof import("../../../lib/db")>()), ...db }));

import { ApiError } from "../../../lib/api";
import { removeSnippet, saveSnippet } from "./snippetOperations";

const draft = { name: "  Pricing ", body: " From $10 \n", visibility: "team" as const, numberIds: [] };
const saved = { id: "snip_1", team_id: "t", name: "Pricing", body: "From $10", visibility: "team", number_ids: [] };

beforeEach(() => {
  for (const fn of [...Object.values(api), ...Object.values(db)]) fn.mockClear();
});

describe("snippet writes", () => {
  it("sends the trimmed fields and stores the returned snippet", async () => {
    api.createSnippet.mockResolvedValue({ success: true, data: saved });
    expect(await saveSnippet(null, draft)).toEqual({ success: true });
    expect(api.createSnippet).toHaveBeenCalledWith({ name: "Pricing", body: "From $10", visibility: "team", number_ids: [] });
    expect(db.upsertSnippet).toHaveBeenCalledWith(saved);
  });

  it.each([
    ["create", null, "createSnippet", "Failed to create snippet", "Create already in progress"],
    ["update", "snip_1", "updateSnippet", "Failed to update snippet", "Update already in progress"],
  ] as const)("a failed %s stores nothing; a second one while it runs is refused", async (_kind, id, op, failed, busy) => {
    let answer!: (v: unknown) => void;
    api[op].mockReturnValueOnce(new Promise((r) => (answer = r)));
    const first = saveSnippet(id, draft);
    expect(await saveSnippet(id, draft)).toEqual({ success: false, error: busy });
    answer({ success: false });
    expect(await first).toEqual({ success: false, error: failed });
    api[op].mockRejectedValueOnce(new ApiError({ method: "POST", url: "/" }, { url: "/", status: 400, statusText: "", body: { errors: [{ detail: "Name taken" }] } }, "Invalid request body"));
    expect(await saveSnippet(id, draft)).toEqual({ success: false, error: "Name taken" });
    expect(db.upsertSnippet).not.toHaveBeenCalled();
  });

  it("deletes the local row only after the service said yes", async () => {
    api.deleteSnippet.mockRejectedValueOnce(new Error(""));
    expect(await removeSnippet("snip_1")).toEqual({ success: false, error: "Failed to delete snippet" });
    expect(db.deleteSnippetLocal).not.toHaveBeenCalled();
    api.deleteSnippet.mockResolvedValueOnce({ success: true, data: { id: "snip_1" } });
    expect(await removeSnippet("snip_1")).toEqual({ success: true });
    expect(db.deleteSnippetLocal).toHaveBeenCalledWith("snip_1");
  });
});
