import { describe, expect, it } from "vitest";
import { HOSTILE_KEYS } from "../../../lib/lookup";
import { classifyMicError } from "./micErrors";

describe("classifying a microphone failure", () => {
  it.each([
    [{ name: "NotAllowedError" }, "mic_blocked"],
    [{ name: "PermissionDeniedError" }, "mic_blocked"],
    [{ name: "Other", message: "NotFoundError" }, "mic_missing"],
    ["TrackStartError", "mic_busy"],
  ])("%o is %s", (failure, code) => expect(classifyMicError(failure)?.code).toBe(code));

  it.each(HOSTILE_KEYS)("a failure named %s is none of them", (name) => {
    expect(classifyMicError({ name })).toBeNull();
    expect(classifyMicError(name)).toBeNull();
  });
});
