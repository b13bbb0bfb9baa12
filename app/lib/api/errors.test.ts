import { describe, expect, it } from "vitest";
import { ApiError, apiErrorMessage } from "./errors";

function apiError(message: string, body: unknown) {
  return new ApiError({ method: "GET", url: "/x" }, { url: "https://s/x", status: 400, statusText: "", body }, message);
}

describe("apiErrorMessage", () => {
  it.each<[string, unknown, string | null]>([
    ["ApiError without body: its message", apiError("Invalid request", undefined), "Invalid request"],
    ["ApiError without body and message", apiError("", null), null],
    ["first error's detail", apiError("Invalid request", { errors: [{ detail: "Name taken", title: "T" }, { detail: "b" }] }), "Name taken"],
    ["title when there is no detail", apiError("Invalid request", { errors: [{ title: "Bad name" }] }), "Bad name"],
    ["null when the first error has neither", apiError("Invalid request", { errors: [{ code: "x" }] }), null],
    ["message when the errors list is empty", apiError("Invalid request", { errors: [] }), "Invalid request"],
    ["message for a text body", apiError("Invalid request", "<html>"), "Invalid request"],
    ["another error's message", new TypeError("Failed to fetch"), "Failed to fetch"],
    ["another error without message", new Error(""), null],
    ["not an error at all", "boom", null],
  ])("%s", (_, error, expected) => {
    expect(apiErrorMessage(error)).toBe(expected);
  });
});
