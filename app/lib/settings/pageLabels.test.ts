import { describe, expect, it } from "vitest";
import type { SettingsPage } from ".";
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
