import { describe, expect, it } from "vitest";
import { mentionParts } from "./mentionParts";

const viewer = "aaaaaaaa-0000-4000-8000-000000000001";
const ana = "aaaaaaaa-0000-4000-8000-000000000002";
const left = "aaaaaaaa-0000-4000-8000-000000000003";
const nobody = "aaaaaaaa-0000-4000-8000-000000000004";
const roster = new Map([[ana, "Ana Ruiz"]]);
const recorded = [{ user_id: left, name: "Lee Former" }, { user_id: ana, name: "Old Ana" }];

describe("mention parts", () => {
  it.each([
    ["plain text", "hello there", [{ kind: "text", text: "hello there" }]],
    ["the viewer reads @you", `hi @[user:${viewer}]`, [{ kind: "text", text: "hi " }, { kind: "mention", userId: viewer, label: "@you", tone: "self" }]],
    ["the roster name wins over the recorded one", `@[user:${ana}]`, [{ kind: "mention", userId: ana, label: "@Ana Ruiz", tone: "live" }]],
    ["a name known only from the comment is stale", `@[user:${left}]`, [{ kind: "mention", userId: left, label: "@Lee Former", tone: "stale" }]],
    ["upper case ids match in lower case", `@[user:${ana.toUpperCase()}]!`, [{ kind: "mention", userId: ana, label: "@Ana Ruiz", tone: "live" }, { kind: "text", text: "!" }]],
    ["a token nobody can name stays raw", `x @[user:${nobody}] y`, [{ kind: "text", text: `x @[user:${nobody}] y` }]],
    ["a malformed id stays literal", "@[user:aaaaaaaa-0000-4000-8000-00000000000] and @[user:]", [{ kind: "text", text: "@[user:aaaaaaaa-0000-4000-8000-00000000000] and @[user:]" }]],
    ["an unclosed token stays literal", `@[user:${ana}`, [{ kind: "text", text: `@[user:${ana}` }]],
    ["action tokens stay text", `@[action:${ana}]`, [{ kind: "text", text: `@[action:${ana}]` }]],
  ])("%s", (_name, body, parts) => {
    expect(mentionParts(body, recorded, roster, viewer)).toEqual(parts);
  });
});
