import { describe, expect, it } from "vitest";
import { ApiError } from "../../../lib/api";
import { joinView, type JoinLookup } from "./joinView";

const failed = (status: number) => new ApiError({ method: "GET", url: "/auth/join-info" }, { url: "/auth/join-info", status, statusText: "", body: null }, "failed");
const lookup = (over: Partial<JoinLookup>): JoinLookup => ({ token: "tok", pending: false, error: null, data: undefined, ...over });

describe("the invitation page's view", () => {
  it.each<[string, Partial<JoinLookup>, ReturnType<typeof joinView>]>([
    ["no token", { token: "" }, { kind: "invalid" }],
    ["no token while nothing loads", { token: "", pending: true }, { kind: "invalid" }],
    ["an unknown token (404)", { error: failed(404) }, { kind: "invalid" }],
    ["a server failure", { error: failed(500) }, { kind: "failed" }],
    ["a network failure", { error: new TypeError("Failed to fetch") }, { kind: "failed" }],
    ["the lookup running", { pending: true }, { kind: "loading" }],
    ["an address that has an account", { data: { state: "already_joined", email: "a@b.co" } }, { kind: "already_joined", email: "a@b.co" }],
    ["an expired invite", { data: { state: "expired", email: "a@b.co" } }, { kind: "expired" }],
    ["a valid invite", { data: { state: "valid", email: "a@b.co", team_name: "Acme" } }, { kind: "valid", email: "a@b.co", teamName: "Acme" }],
    ["a valid invite of a team without a name", { data: { state: "valid", email: "a@b.co", team_name: "" } }, { kind: "valid", email: "a@b.co", teamName: null }],
    ["an answer without a known state", { data: { state: "weird", email: "a@b.co" } }, { kind: "failed" }],
  ])("%s", (_name, given, view) => {
    expect(joinView(lookup(given))).toEqual(view);
  });
});
