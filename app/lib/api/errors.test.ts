import { describe, expect, it } from "vitest";
import { ApiError, apiErrorMessage } from "./errors";

function apiError(message: string, body: unknown, generic = false) {
  return new ApiError({ method: "GET", url: "/x" }, { url: "https://s/x", status: 400, statusText: "", body }, message, generic);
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
    ["the client's own text for a status without one", apiError("Generic Error: status: 413; status text: Payload Too Large; body: \"<html>\"", "<html>", true), null],
    ["an HTTP phrase without a body", apiError("Bad Gateway", undefined, true), null],
    ["the service's words still win over a generic status", apiError("Bad Gateway", { errors: [{ detail: "Try later" }] }, true), "Try later"],
    ["a network failure", new TypeError("Failed to fetch"), null],
    ["another error's message", new Error("Couldn't read the file"), "Couldn't read the file"],
    ["another error without message", new Error(""), null],
    ["not an error at all", "boom", null],
  ])("%s", (_, error, expected) => {
    expect(apiErrorMessage(error)).toBe(expected);
  });
});
