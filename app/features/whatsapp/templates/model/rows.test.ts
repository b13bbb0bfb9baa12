import { describe, expect, it } from "vitest";
import { commonPrefix, groupRows, searchRows, statusReason, statusWord, templateLine, templateRows, templateTitle } from "./rows";
import { languageName } from "./languages";
import type { Template } from "./template";

const t = (over: Partial<Template>): Template => ({
  id: over.name ?? "t",
  senderId: "wa",
  name: "t",
  language: "en_US",
  category: "UTILITY",
  status: "APPROVED",
  header: null,
  body: "",
  footer: null,
  buttons: [],
  gaps: [],
  sendable: true,
  unsupported: null,
  ...over,
});

describe("the common prefix of a sender's names", () => {
  it.each([
    ["two shared parts are the prefix", ["acme_shop_order_shipped", "acme_shop_welcome", "acme_shop_refund_v2"], "acme_shop_"],
    ["one shared part alone is not", ["order_shipped", "order_ready", "order_late"], ""],
    ["a majority is enough", ["acme_shop_a", "acme_shop_b", "acme_shop_c", "other_thing"], "acme_shop_"],
    ["half is not a majority", ["acme_shop_a", "acme_shop_b", "other_x_y", "more_x_y"], ""],
    ["it stops at the first depth without a majority", ["a_b_c_d", "a_b_c_e", "a_b_x_f"], "a_b_c_"],
    ["no names", [], ""],
  ])("%s", (_, names, prefix) => {
    expect(commonPrefix(names)).toBe(prefix);
  });
});

describe("titles", () => {
  it.each([
    ["acme_shop_order_shipped", "acme_shop_", "Order shipped"],
    ["acme_shop_refund_v2", "acme_shop_", "Refund"],
    ["acme_shop_refund_v12", "acme_shop_", "Refund"],
    ["acme_shop_v2_promo", "acme_shop_", "V2 promo"],
    ["welcome", "", "Welcome"],
    ["acme_shop_", "acme_shop_", "acme_shop_"],
  ])("%s with prefix %j reads %j", (name, prefix, title) => {
    expect(templateTitle(name, prefix)).toBe(title);
  });

  it("the line puts … for each placeholder and collapses blanks", () => {
    expect(templateLine("Hi {{name}},\n\nyour  order {{1}} shipped.")).toBe("Hi …, your order … shipped.");
  });
});

describe("rows and groups", () => {
  const templates = [
    t({ name: "shop_x_receipt", category: "UTILITY", body: "Receipt {{1}}" }),
    t({ name: "shop_x_promo", category: "MARKETING" }),
    t({ name: "shop_x_code", category: "AUTHENTICATION" }),
    t({ name: "shop_x_survey", category: "FEEDBACK" }),
    t({ name: "shop_x_alert", category: "UTILITY" }),
    t({ name: "shop_x_hello", category: "UTILITY", status: "PENDING", sendable: false }),
    t({ name: "shop_x_order", language: "es_MX", sendable: false, status: "PAUSED" }),
    t({ name: "shop_x_order", language: "en_US" }),
  ];

  it("group sendable rows Utility, Marketing, Authentication, then others, then Can't send yet", () => {
    const groups = groupRows(templateRows(templates));
    expect(groups.map((g) => [g.label, g.rows.map((r) => r.title)])).toEqual([
      ["Utility", ["Alert", "Order", "Receipt"]],
      ["Marketing", ["Promo"]],
      ["Authentication", ["Code"]],
      ["Feedback", ["Survey"]],
      ["Can't send yet", ["Hello"]],
    ]);
  });

  it("a row's variants put the sendable language first", () => {
    const order = templateRows(templates).find((r) => r.name === "shop_x_order")!;
    expect(order.variants.map((v) => v.language)).toEqual(["en_US", "es_MX"]);
    expect(order.sendable).toBe(true);
    expect(order.languages).toEqual(["English", "Español"]);
  });

  it("search matches title, name or line, in any case", () => {
    const rows = templateRows(templates);
    expect(searchRows(rows, "RECEIPT").map((r) => r.name)).toEqual(["shop_x_receipt"]);
    expect(searchRows(rows, "x_pro").map((r) => r.name)).toEqual(["shop_x_promo"]);
    expect(searchRows(rows, "receipt …").map((r) => r.name)).toEqual(["shop_x_receipt"]);
  });
});

describe("status words and reasons", () => {
  it.each([
    ["PENDING", null, "In review", "Waiting for Meta to review it, usually under a day."],
    ["IN_APPEAL", null, "In review", "Waiting for Meta to review it, usually under a day."],
    ["REJECTED", null, "Rejected", "Meta turned it down."],
    ["PAUSED", null, "Paused", "Meta paused it for low quality ratings."],
    ["DISABLED", null, "Disabled", "Meta disabled it."],
    ["APPROVED", "Carousel templates are not supported", "Can't send yet", "Carousel templates are not supported"],
    ["LIMIT_EXCEEDED", "Too many", "Limit_exceeded", "Too many"],
  ])("%s", (status, unsupported, word, reason) => {
    expect(statusWord({ status, sendable: false })).toBe(word);
    expect(statusReason({ status, unsupported })).toBe(reason);
  });
});

describe("language names", () => {
  it.each([
    ["en_US", "English"],
    ["es-MX", "Español"],
    ["de", "Deutsch"],
    ["xx_YY", "xx_YY"],
  ])("%s reads %s", (code, name) => {
    expect(languageName(code)).toBe(name);
  });
});
