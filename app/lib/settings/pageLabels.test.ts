import { describe, expect, it } from "vitest";
import type { SettingsPage } from ".";
import { listEmptyText } from "../../ui/settings/listPageText";
import { settingRowLayout } from "../../ui/settings/settingRowLayout";
import { pageLabel, type PageLookups } from "./pageLabels";

const lookups: PageLookups = {
  number: (id) => (id === "n1" ? { phoneNumber: "+15550100100" } : null),
  sender: (id) => (id === "s1" ? { displayName: "  Sales WA ", e164: "+1" } : id === "s2" ? { displayName: " ", e164: "+15550100120" } : null),
  trunk: (id) => (id === "t1" ? { name: "Office" } : null),
  webhook: () => ({ name: null }),
  role: () => null,
  queue: (id) => (id === "q1" ? { emoji: "💼", name: "Sales" } : null),
};
const format = (e164: string) => `fmt(${e164})`;

describe("breadcrumb labels", () => {
  it.each<[SettingsPage, string]>([
    [{ kind: "number", id: "n1" }, "fmt(+15550100100)"],
    [{ kind: "number", id: "gone" }, "Number"],
    [{ kind: "number-setting", numberId: "n1", setting: "business-hours" }, "Business Hours"],
    [{ kind: "number-setting", numberId: "n1", setting: "sticky-agent" }, "Sticky Agent"],
    [{ kind: "sender", id: "s1" }, "Sales WA"],
    [{ kind: "sender", id: "s2" }, "fmt(+15550100120)"],
    [{ kind: "sender", id: "gone" }, "Sender"],
    [{ kind: "trunk", id: "t1" }, "Office"],
    [{ kind: "trunk", id: "gone" }, "Trunk"],
    [{ kind: "webhook", id: "w" }, "Webhook"],
    [{ kind: "role", id: "r" }, "Role"],
    [{ kind: "queue", id: "q1" }, "💼 Sales"],
    [{ kind: "queue", id: null }, "Add"],
    [{ kind: "queue-live", id: "q1" }, "Live"],
  ])("%j reads %s", (page, label) => {
    expect(pageLabel(page, lookups, format)).toBe(label);
  });
});

describe("list page empty text", () => {
  const noun = { singular: "number", plural: "numbers" };
  it.each<[string, { loading: boolean; total: number; shown: number; query: string }, string | null]>([
    ["loading with no rows", { loading: true, total: 0, shown: 0, query: "" }, "Loading numbers…"],
    ["loading with rows already", { loading: true, total: 2, shown: 2, query: "" }, null],
    ["nothing matches", { loading: false, total: 2, shown: 0, query: "zz" }, "No matching numbers"],
    ["none at all", { loading: false, total: 0, shown: 0, query: "" }, "No numbers yet"],
    ["a blank query counts as none", { loading: false, total: 0, shown: 0, query: "  " }, "No numbers yet"],
  ])("%s", (_name, input, expected) => {
    expect(listEmptyText({ noun, ...input })).toBe(expected);
  });
});

describe("setting row layout", () => {
  it.each<[string, { block?: boolean; hasDescription: boolean; width: number }, string]>([
    ["block always stacks", { block: true, hasDescription: false, width: 900 }, "block"],
    ["description below 480 px", { hasDescription: true, width: 479 }, "stacked"],
    ["description from 480 px", { hasDescription: true, width: 480 }, "beside"],
    ["no description shares a line", { hasDescription: false, width: 200 }, "inline"],
  ])("%s", (_name, input, expected) => {
    expect(settingRowLayout(input)).toBe(expected);
  });
});
