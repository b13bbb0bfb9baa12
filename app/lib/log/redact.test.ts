import { describe, expect, it } from "vitest";
import { REDACTED, redactFields } from "./redact";

describe("redactFields", () => {
  it.each([
    ["token", { token: "abc" }, { token: REDACTED }],
    ["access token, any case", { Access_Token: "abc" }, { Access_Token: REDACTED }],
    ["password", { newPassword: "hunter2" }, { newPassword: REDACTED }],
    ["authorization header", { headers: { Authorization: "Bearer x" } }, { headers: { Authorization: REDACTED } }],
    ["client secret", { client_secret: "s" }, { client_secret: REDACTED }],
    ["credentials", { credentials: { user: "u" } }, { credentials: REDACTED }],
    ["verification code", { code: "123456" }, { code: REDACTED }],
    ["session description", { type: "offer", sdp: "v=0..." }, { type: "offer", sdp: REDACTED }],
    ["ice candidate", { candidate: "{\"candidate\":\"a=...\"}" }, { candidate: REDACTED }],
    ["message body", { body: "hello there" }, { body: REDACTED }],
    ["question text", { type: "ask_send", text: "what did Ann say?" }, { type: "ask_send", text: REDACTED }],
    ["content", { content: [{ type: "text" }] }, { content: REDACTED }],
    ["inside arrays", { changes: [{ payload: { body: "hi", id: "m1" } }] }, { changes: [{ payload: { body: REDACTED, id: "m1" } }] }],
    ["harmless fields kept", { module: "ws", url: "wss://h/ws", attempt: 2 }, { module: "ws", url: "wss://h/ws", attempt: 2 }],
    ["empty values kept", { token: null, code: undefined }, { token: null, code: undefined }],
  ])("%s", (_name, input, expected) => {
    expect(redactFields(input)).toEqual(expected);
  });

  it("does not change its input and survives cycles", () => {
    const input: Record<string, unknown> = { token: "t", nested: { password: "p" } };
    input.self = input;
    const out = redactFields(input);
    expect(input.token).toBe("t");
    expect((input.nested as Record<string, unknown>).password).toBe("p");
    expect(out.self).toBe("[circular]");
  });

  it("keeps errors as errors", () => {
    const error = new Error("boom");
    expect(redactFields({ err: error }).err).toBe(error);
  });
});
