import { describe, expect, it } from "vitest";
import { ApiError } from "../../../lib/api";
import { createGuardedWrites } from "./guardedWrites";

const texts = { busy: "Create already in progress", failed: "Failed to create skill" };

describe("guarded writes", () => {
  it("refuses the same kind while it runs, but not another kind", async () => {
    const run = createGuardedWrites<"create" | "delete">();
    let finish!: (v: unknown) => void;
    const first = run("create", () => new Promise((r) => (finish = r)), texts);
    expect(await run("create", async () => ({ success: true }), texts)).toEqual({ success: false, error: "Create already in progress" });
    expect((await run("delete", async () => ({ success: true }), { busy: "x", failed: "y" })).success).toBe(true);
    finish({ success: true, data: 1 });
    expect(await first).toEqual({ success: true, reply: { success: true, data: 1 } });
    expect((await run("create", async () => ({ success: true }), texts)).success).toBe(true);
  });

  it.each([
    ["an answer that says it failed, with a message", async () => ({ success: false, message: "Nope" }), "Nope"],
    ["an answer that says it failed", async () => ({ success: false }), "Failed to create skill"],
    ["a thrown error", async () => Promise.reject(new Error("")), "Failed to create skill"],
  ])("%s", async (_, action, error) => {
    expect(await createGuardedWrites<"create">()("create", action, texts)).toEqual({ success: false, error });
  });

  it("a refused request gives the service's detail", async () => {
    const failing = () => Promise.reject(new ApiError({} as never, { url: "/x", status: 400, statusText: "", body: { success: false, errors: [{ detail: "The address must be https" }] } }, "Invalid request body"));
    expect(await createGuardedWrites<"create">()("create", failing, texts)).toEqual({ success: false, error: "The address must be https" });
  });
});
