import { describe, expect, it } from "vitest";
import { REDACTED, isSecretKey, redactFields, redactText } from "./redact";

const SDP = "v=0\r\no=- 4611731400430051336 2 IN IP4 127.0.0.1\r\ns=-\r\na=ice-ufrag:EsAw\r\na=ice-pwd:P2uYro0UvRsx1zvjbXOlBVRj\r\n";
const CANDIDATE = "candidate:842163049 1 udp 1677729535 203.0.113.7 50123 typ srflx raddr 10.0.0.2 rport 50123";

describe("redactFields", () => {
  it.each([
    ["token", { token: "abc" }, { token: REDACTED }],
    ["access token, any case", { Access_Token: "abc" }, { Access_Token: REDACTED }],
    ["password", { newPassword: "hunter2" }, { newPassword: REDACTED }],
    ["authorization header", { headers: { Authorization: "Bearer x" } }, { headers: { Authorization: REDACTED } }],
    ["client secret", { client_secret: "s" }, { client_secret: REDACTED }],
    ["credentials", { credentials: { user: "u" } }, { credentials: REDACTED }],
    ["verification code", { code: "123456" }, { code: REDACTED }],
    ["one-time password and PIN", { otp: "123456", PIN: "0000" }, { otp: REDACTED, PIN: REDACTED }],
    ["…_code keys", { verification_code: "1", authCode: "2", "auth.reset_code": "3" }, { verification_code: REDACTED, authCode: REDACTED, "auth.reset_code": REDACTED }],
    [
      "codes that are no secret",
      { status_code: 403, "http.response.status_code": 500, country_code: "GB", error_code: "E1" },
      { status_code: 403, "http.response.status_code": 500, country_code: "GB", error_code: "E1" },
    ],
    ["session description", { type: "offer", sdp: "v=0..." }, { type: "offer", sdp: REDACTED }],
    ["a session description under any key", { type: "answer", description: SDP }, { type: "answer", description: REDACTED }],
    ["an ICE candidate under any key", { line: CANDIDATE }, { line: REDACTED }],
    ["ice candidate", { candidate: "{\"candidate\":\"a=...\"}" }, { candidate: REDACTED }],
    [
      "an ICE server's user name and credential",
      { iceServers: [{ urls: ["turn:turn.test:3478"], username: "1700000000:u1", credential: "c2VjcmV0" }] },
      { iceServers: [{ urls: ["turn:turn.test:3478"], username: REDACTED, credential: REDACTED }] },
    ],
    ["a user name elsewhere is kept", { member: { username: "ann" } }, { member: { username: "ann" } }],
    ["message body", { body: "hello there" }, { body: REDACTED }],
    ["question text", { type: "ask_send", text: "what did Ann say?" }, { type: "ask_send", text: REDACTED }],
    ["content", { content: [{ type: "text" }] }, { content: REDACTED }],
    ["inside arrays", { changes: [{ payload: { body: "hi", id: "m1" } }] }, { changes: [{ payload: { body: REDACTED, id: "m1" } }] }],
    ["a URL's secret parameters", { url: "wss://h/ws?token=abc&v=2" }, { url: `wss://h/ws?token=${REDACTED}&v=2` }],
    ["cookie and session fields", { headers: { Cookie: "a=1", "Set-Cookie": "b=2" }, sessionId: "s1" }, { headers: { Cookie: REDACTED, "Set-Cookie": REDACTED }, sessionId: REDACTED }],
    ["a bearer token under a harmless key", { detail: "refused Bearer abc.def" }, { detail: `refused Bearer ${REDACTED}` }],
    ["harmless fields kept", { module: "ws", url: "wss://h/ws", attempt: 2 }, { module: "ws", url: "wss://h/ws", attempt: 2 }],
    [
      "a texting registration's tax ID and a company number",
      { registration: { legal_name: "Quill", tax_id: "12-3456789", tax_id_type: "EIN" }, registration_number: "0123" },
      { registration: { legal_name: "Quill", tax_id: REDACTED, tax_id_type: "EIN" }, registration_number: REDACTED },
    ],
    [
      "filed business details",
      { facts: [{ field: "registration_number", value: "0123" }, { field: "rep_email", value: "a@b.test" }] },
      { facts: [{ field: "registration_number", value: REDACTED }, { field: "rep_email", value: REDACTED }] },
    ],
    [
      "an upload's content",
      { document: { document_type: "utility_bill", name: "bill.pdf", mime_type: "application/pdf", data: "JVBERi0x" } },
      { document: { document_type: "utility_bill", name: "bill.pdf", mime_type: "application/pdf", data: REDACTED } },
    ],
    ["a reply's data is kept", { reply: { success: true, data: { id: "x" } } }, { reply: { success: true, data: { id: "x" } } }],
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

  it("keeps errors as errors, copying one whose message carries a secret", () => {
    const plain = new Error("boom");
    expect(redactFields({ err: plain }).err).toBe(plain);

    const leaky = new TypeError("GET https://svc.test/oauth/cb?code=abc123&state=s failed");
    const out = redactFields({ err: leaky }).err as Error;
    expect(out).toBeInstanceOf(TypeError);
    expect(out.name).toBe("TypeError");
    expect(out.message).toBe(`GET https://svc.test/oauth/cb?code=${REDACTED}&state=s failed`);
    expect(out.stack).not.toContain("abc123");
    expect(leaky.message).toContain("abc123");
  });
});

describe("a service error carrying filed details", () => {
  it("is written without them, in its message and in a body logged beside it", async () => {
    const { ApiError } = await import("../api/errors");
    const sent = { tax_id: "12-3456789", sample_messages: ["hi"] };
    const failure = new ApiError(
      { method: "PUT", url: "/teams/sms-registration", body: sent },
      { url: "/teams/sms-registration", status: 400, statusText: "Bad Request", body: { errors: [{ detail: "bad" }], registration: sent } },
      `PUT /teams/sms-registration refused {"tax_id":"12-3456789"}`,
    );
    const out = redactFields({ err: failure, reply: failure.body });
    expect(JSON.stringify(out.reply)).not.toContain("12-3456789");
    expect((out.err as Error).message).not.toContain("12-3456789");
    expect((out.err as Error).stack ?? "").not.toContain("12-3456789");
  });
});

describe("redactText", () => {
  it.each([
    ["a plain line", "history-sync ws closed", "history-sync ws closed"],
    ["a URL's token parameter", "opening wss://svc.test/ws?access_token=t0k", `opening wss://svc.test/ws?access_token=${REDACTED}`],
    ["a code in a fragment", "back at https://app.test/#code=abc&state=1", `back at https://app.test/#code=${REDACTED}&state=1`],
    ["a parameter that is no secret", "https://svc.test/calls?page=2&sort=asc", "https://svc.test/calls?page=2&sort=asc"],
    ["name=value in a sentence", "login with otp=123456 refused", `login with otp=${REDACTED} refused`],
    ["a pin pair", "pin=0000;tries=2", `pin=${REDACTED};tries=2`],
    ["JSON in text", 'sent {"password":"hunter2","email":"a@b.co"}', `sent {"password":"${REDACTED}","email":"a@b.co"}`],
    ["a JSON number", 'reply {"verification_code": 123456}', `reply {"verification_code":"${REDACTED}"}`],
    ["a password in a URL", "proxy http://ann:hunter2@proxy.test:8080/", `proxy http://ann:${REDACTED}@proxy.test:8080/`],
    ["a session description", `remote answer ${SDP}`, `remote answer ${REDACTED}`],
    ["an ICE candidate", `add ${CANDIDATE}`, `add ${REDACTED}`],
    ["an ice-pwd line", "got a=ice-pwd:P2uYro0UvRsx1zvj", `got ${REDACTED}`],
    ["a status code", "request failed: status_code=502", "request failed: status_code=502"],
    ["a bearer token in a sentence", "retrying with Bearer eyJhbGciOi.eyJzdWIi.c2ln-_~+/== now", `retrying with Bearer ${REDACTED} now`],
    ["an authorization header written out", "headers Authorization: Bearer t0k3n", `headers Authorization: Bearer ${REDACTED}`],
    ["a lower-case bearer", "bearer abc123", `bearer ${REDACTED}`],
    ["a signed address's sig", "GET https://media.test/v.ogg?exp=9&sig=AbC123 failed", `GET https://media.test/v.ogg?exp=9&sig=${REDACTED} failed`],
    [
      "a pre-signed address",
      "https://b.test/k?X-Amz-Credential=AKIA%2F1&X-Amz-Signature=ab12&X-Amz-Security-Token=t&X-Amz-Expires=60",
      `https://b.test/k?X-Amz-Credential=${REDACTED}&X-Amz-Signature=${REDACTED}&X-Amz-Security-Token=${REDACTED}&X-Amz-Expires=60`,
    ],
    ["an api key", "calling with api_key=k1 and apiKey=k2", `calling with api_key=${REDACTED} and apiKey=${REDACTED}`],
    ["an api key in JSON", '{"x-api-key":"k3","id":"a"}', `{"x-api-key":"${REDACTED}","id":"a"}`],
    ["a session value", "resume session=s3ss&session_id=s4", `resume session=${REDACTED}&session_id=${REDACTED}`],
    ["a session id in JSON", '{"session_id":"s5","user_id":"u1"}', `{"session_id":"${REDACTED}","user_id":"u1"}`],
    ["a cookie pair", "cookie=c00k;path=/", `cookie=${REDACTED};path=/`],
    ["a cookie header", "sent Cookie: sid=c00k; theme=dark\nnext line", `sent Cookie: ${REDACTED}\nnext line`],
    ["a set-cookie header", "Set-Cookie: auth=c00k; HttpOnly", `Set-Cookie: ${REDACTED}`],
    ["words that only look alike", "signalling state stable; session ended", "signalling state stable; session ended"],
  ])("%s", (_name, text, expected) => {
    expect(redactText(text)).toBe(expected);
  });
});

describe("isSecretKey", () => {
  it.each([
    ["otp", true],
    ["pin", true],
    ["spinner", false],
    ["sms_code", true],
    ["status_code", false],
    ["statusCode", false],
    ["verificationCode", true],
    ["codec", false],
    ["username", false],
    ["ringId", false],
    ["sig", true],
    ["X-Amz-Signature", true],
    ["signalingState", false],
    ["api_key", true],
    ["X-Api-Key", true],
    ["session_id", true],
    ["Cookie", true],
    ["key", false],
  ])("%s → %s", (key, secret) => {
    expect(isSecretKey(key)).toBe(secret);
  });
});
