import { describe, expect, it, vi } from "vitest";
import { ApiError } from "./errors";
import { runGuardedMutation } from "./guarded-mutation";

const failureMessage = "Couldn't save contact";

describe("runGuardedMutation", () => {
  it("refuses while a write is in progress without calling the action", async () => {
    const action = vi.fn();
    expect(await runGuardedMutation(action, { inProgress: true, inProgressMessage: "Already saving", failureMessage })).toEqual({
      success: false,
      error: "Already saving",
    });
    expect(await runGuardedMutation(action, { inProgress: true, failureMessage })).toEqual({ success: false, error: failureMessage });
    expect(action).not.toHaveBeenCalled();
  });

  it.each<[string, unknown, { success: false; error: string }]>([
    ["200 with success false and a message", { success: false, message: "Name taken" }, { success: false, error: "Name taken" }],
    ["200 with success false and an empty message", { success: false, message: "" }, { success: false, error: failureMessage }],
    ["no result at all", undefined, { success: false, error: failureMessage }],
  ])("fails on %s", async (_, result, expected) => {
    expect(await runGuardedMutation(async () => result, { failureMessage })).toEqual(expected);
  });

  it("merges what onSuccess returns", async () => {
    const onSuccess = vi.fn(async (r: { success: boolean; data: { id: string } }) => ({ id: r.data.id }));
    const result = await runGuardedMutation(async () => ({ success: true, data: { id: "c1" } }), { failureMessage, onSuccess });
    expect(result).toEqual({ success: true, id: "c1" });
    expect(await runGuardedMutation(async () => ({ success: true }), { failureMessage })).toEqual({ success: true });
  });

  it("uses isSuccess when given", async () => {
    const result = await runGuardedMutation(async () => ({ ok: 1, message: "nope" }), { failureMessage, isSuccess: (r) => r.ok === 2 });
    expect(result).toEqual({ success: false, error: "nope" });
  });

  it.each<[string, unknown, string]>([
    [
      "an ApiError's detail",
      new ApiError({ method: "POST", url: "/x" }, { url: "u", status: 400, statusText: "", body: { errors: [{ detail: "Bad phone" }] } }, "Invalid request body"),
      "Bad phone",
    ],
    ["a thrown error's message", new Error("Failed to fetch"), "Failed to fetch"],
    ["the failure message when the error has no text", new Error(""), failureMessage],
  ])("when the action throws, answers %s", async (_, thrown, error) => {
    expect(await runGuardedMutation(() => Promise.reject(thrown), { failureMessage })).toEqual({ success: false, error });
  });
});
