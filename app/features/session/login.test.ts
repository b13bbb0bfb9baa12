import { describe, expect, it, vi } from "vitest";
import { ApiError } from "../../lib/api";
import type { TimingSpan } from "../../lib/log";
import { login, type LoginDeps } from "./login";

interface FakeSpan extends TimingSpan {
  ended: Record<string, unknown> | null;
  failed: [string, string | undefined] | null;
}

function fakeSpan(name: string): FakeSpan {
  const span: FakeSpan = {
    name,
    traceId: "t",
    spanId: name,
    finished: false,
    ended: null,
    failed: null,
    traceparent: () => "",
    set: () => {},
    end: (attributes) => {
      span.ended = attributes ?? {};
    },
    fail: (outcome, reason) => {
      span.failed = [outcome, reason];
    },
  };
  return span;
}

function setUp(send: LoginDeps["send"]) {
  const trace = fakeSpan("session.first_sync");
  const spans: Array<{ span: FakeSpan; options: unknown }> = [];
  const keepToken = vi.fn();
  const sendSpy = vi.fn(send);
  const deps: LoginDeps = {
    send: sendSpy,
    clientType: "web",
    traceFirstSync: async () => trace,
    startSpan: (name, options) => {
      const span = fakeSpan(name);
      spans.push({ span, options });
      return span;
    },
    keepToken,
  };
  return { deps, trace, spans, keepToken, send: sendSpy };
}

const user = { id: "usr_1", email: "a@b.co" };
const apiError = (status: number, body: unknown, message = "Fallback") =>
  new ApiError({ method: "POST", url: "/auth/login-with-password" }, { url: "u", status, statusText: "", body }, message);

describe("login", () => {
  it("sends the trimmed e-mail, the untouched password, the client type and the version", async () => {
    const { deps, send, keepToken, spans, trace } = setUp(async () => ({ success: true, data: { token: "tok", user } }));
    const result = await login("  a@b.co \n", " secret ", deps);
    expect(send).toHaveBeenCalledWith({ email: "a@b.co", password: " secret ", client_type: "web", app_version: "0.3.62" });
    expect(result).toEqual({ success: true, token: "tok", user });
    expect(keepToken).toHaveBeenCalledWith("tok");
    expect(spans).toHaveLength(1);
    expect(spans[0]!.options).toEqual({ attributes: { "auth.client_type": "web" }, parent: trace });
    expect(spans[0]!.span.ended).toEqual({ "auth.accepted": true });
    expect(trace.failed).toBeNull();
  });

  it.each([
    ["", "pw", "Please enter both email and password"],
    ["a@b.co", "", "Please enter both email and password"],
    ["a@b.co", "   ", "Please enter both email and password"],
    ["   ", "pw", "Please enter both email and password"],
    ["ab.co", "pw", "Please enter a valid email address"],
    ["a b@c.co", "pw", "Please enter a valid email address"],
    ["a@b", "pw", "Please enter a valid email address"],
  ])("refuses %j / %j locally", async (email, password, error) => {
    const { deps, send, spans } = setUp(async () => ({ success: true }));
    expect(await login(email, password, deps)).toEqual({ success: false, error });
    expect(send).not.toHaveBeenCalled();
    expect(spans).toHaveLength(0);
  });

  // What the service or the network answers -> the error shown, how the
  // span ends and how the first-sync trace is marked.
  it.each([
    {
      name: "a refusal with a message",
      send: async () => ({ success: false, message: "Account locked" }),
      error: "Account locked",
      span: { ended: { "auth.accepted": false } },
      trace: ["aborted", "login rejected"],
    },
    {
      name: "a refusal without a message",
      send: async () => ({ success: false }),
      error: "Invalid credentials",
      span: { ended: { "auth.accepted": false } },
      trace: ["aborted", "login rejected"],
    },
    {
      name: "a success without a token",
      send: async () => ({ success: true, data: { user } }),
      error: "Invalid credentials",
      span: { ended: { "auth.accepted": false } },
      trace: ["aborted", "login rejected"],
    },
    {
      name: "a 400 with an error detail",
      send: async () => {
        throw apiError(400, { success: false, errors: [{ detail: "Please verify your email first", title: "T" }] });
      },
      error: "Please verify your email first",
      span: { ended: { "auth.accepted": false, "http.response.status_code": 400 } },
      trace: ["aborted", "login rejected"],
    },
    {
      name: "a 401 with a title only",
      send: async () => {
        throw apiError(401, { errors: [{ title: "Wrong password" }] });
      },
      error: "Wrong password",
      span: { ended: { "auth.accepted": false, "http.response.status_code": 401 } },
      trace: ["aborted", "login rejected"],
    },
    {
      name: "a 500",
      send: async () => {
        throw apiError(500, null, "Internal server error");
      },
      error: "Internal server error",
      span: { failed: ["error", "Internal server error"] },
      trace: ["error", "login request failed"],
    },
    {
      name: "a network failure",
      send: async () => {
        throw new TypeError("Failed to fetch");
      },
      // The transport's words ("Failed to fetch") are not shown: the sign-in's own text is.
      error: "An unexpected error occurred. Please try again.",
      span: { failed: ["error", "An unexpected error occurred. Please try again."] },
      trace: ["error", "login request failed"],
    },
    {
      name: "a failure without any text",
      send: async () => {
        throw new Error("");
      },
      error: "An unexpected error occurred. Please try again.",
      span: { failed: ["error", "An unexpected error occurred. Please try again."] },
      trace: ["error", "login request failed"],
    },
  ])("maps $name", async ({ send, error, span, trace }) => {
    const fixture = setUp(send as LoginDeps["send"]);
    expect(await login("a@b.co", "pw", fixture.deps)).toEqual({ success: false, error });
    const { ended, failed } = fixture.spans[0]!.span;
    expect({ ended, failed }).toEqual({ ended: null, failed: null, ...span });
    expect(fixture.trace.failed).toEqual(trace);
    expect(fixture.keepToken).not.toHaveBeenCalled();
  });

  it("runs without a first-sync trace", async () => {
    const fixture = setUp(async () => ({ success: false }));
    fixture.deps.traceFirstSync = async () => null;
    expect(await login("a@b.co", "pw", fixture.deps)).toEqual({ success: false, error: "Invalid credentials" });
    expect(fixture.spans[0]!.options).toEqual({ attributes: { "auth.client_type": "web" }, parent: null });
  });
});
