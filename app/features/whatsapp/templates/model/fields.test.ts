import { describe, expect, it } from "vitest";
import { buildFields, gapLabel, isPersonal, type ContactFacts } from "./fields";
import { formState } from "./formState";
import { previousSends, type PreviousSends } from "./previousSends";
import type { Template } from "./template";

const NOW = new Date(2026, 5, 10, 15, 0);
const YESTERDAY = new Date(2026, 5, 9, 9, 0);

const template = (over: Partial<Template> = {}): Template => ({
  id: "tpl",
  senderId: "wa",
  name: "order_shipped",
  language: "en_US",
  category: "UTILITY",
  status: "APPROVED",
  header: null,
  body: "Hi {{1}}, order {{order_ref}} ships {{day}}. Call {{phone}}.",
  footer: null,
  buttons: [],
  gaps: [
    { key: "1", example: "Alex" },
    { key: "order_ref", example: "#1001" },
    { key: "day", example: null },
    { key: "phone", example: "+1555" },
  ],
  sendable: true,
  unsupported: null,
  ...over,
});

const saved: ContactFacts = { name: "Priya Raman", firstName: "Priya", fullName: "Priya Raman", number: "+15550100411" };
const unsaved: ContactFacts = { name: "+15550100411", firstName: null, fullName: null, number: "+15550100411" };
const none: PreviousSends = { toThem: null, toAnyone: null };
const send = (conversationId: string, at: Date, variables: string[], extra = {}) => ({ at, conversationId, variables, headerText: null, buttonUrlSuffix: null, ...extra });

const fill = (t: Template, contact: ContactFacts, sends: PreviousSends, kept: Record<string, string> = {}) =>
  buildFields({ template: t, contact, sends, kept, now: NOW }).map((f) => [f.key, f.value, f.source.kind === "typed" ? "typed" : f.source.label]);

describe("gaps", () => {
  it.each([
    ["1", "Value 1"],
    ["order_ref", "Order ref"],
  ])("%s is labelled %s", (key, label) => expect(gapLabel(key)).toBe(label));

  it.each([
    ["name", "Thanks {{name}}", true],
    ["customer_phone", "x {{customer_phone}}", true],
    ["1", "Hi {{1}}, welcome", true],
    ["1", "hola,  {{1}}", true],
    ["1", "line\nDear {{1}}", true],
    ["1", "Order {{1}} says hi {{1}}", false],
    ["day", "Arrives {{day}}", false],
  ])("%s in %j is personal: %s", (key, body, personal) => expect(isPersonal(key, body)).toBe(personal));
});

describe("suggestions", () => {
  it("a greeting gap and a phone gap come from the contact, others from Meta's example or nothing", () => {
    expect(fill(template(), saved, none)).toEqual([
      ["1", "Priya", "From Priya Raman's contact"],
      ["order_ref", "#1001", "Meta's example, check it"],
      ["day", "", "Needs a value"],
      ["phone", "+15550100411", "From Priya Raman's contact"],
    ]);
  });

  it("this conversation's last send fills the gaps that are not personal", () => {
    const sends = { toThem: send("conv_a", YESTERDAY, ["Someone", "#88", "Monday", "+1999"]), toAnyone: null };
    expect(fill(template(), saved, sends).slice(0, 3)).toEqual([
      ["1", "Priya", "From Priya Raman's contact"],
      ["order_ref", "#88", "Last sent to Priya Raman yesterday"],
      ["day", "Monday", "Last sent to Priya Raman yesterday"],
    ]);
  });

  it("another customer's values wait for confirmation, and a name gap never takes them", () => {
    const t = template({ body: "Thanks {{name}}, order {{order_ref}}.", gaps: [{ key: "name", example: "Alex" }, { key: "order_ref", example: "#1" }] });
    const sends = { toThem: null, toAnyone: send("conv_other", new Date(2026, 5, 10, 9, 0), ["Jonas", "#4471"]) };
    const fields = fill(t, unsaved, sends);
    expect(fields).toEqual([
      ["name", "Alex", "Meta's example, check it"],
      ["order_ref", "#4471", "Last sent to someone today"],
    ]);
    const built = buildFields({ template: t, contact: unsaved, sends, kept: {}, now: NOW });
    expect(formState(t, built, null)).toEqual({ kind: "unconfirmed", text: "1 value from another chat to confirm", canSend: false });
    const confirmed = buildFields({ template: t, contact: unsaved, sends, kept: { order_ref: "#4471" }, now: NOW });
    expect(formState(t, confirmed, null)).toMatchObject({ kind: "examples", canSend: true });
  });

  it("the header text and link suffix of another customer's send wait for confirmation too; this conversation's fill", () => {
    const t = template({
      header: { kind: "text", text: "Order {{ref}}", gap: { key: "ref", example: "#1" } },
      body: "Thanks",
      gaps: [],
      buttons: [{ kind: "url", text: "Track it", urlPrefix: "https://shop.test/t/", urlExample: "1001" }],
    });
    const outside = { toThem: null, toAnyone: send("conv_other", YESTERDAY, [], { headerText: "#4471", buttonUrlSuffix: "4471" }) };
    expect(fill(t, saved, outside)).toEqual([
      ["header", "#4471", "Last sent to someone yesterday"],
      ["link", "4471", "Last sent to someone yesterday"],
    ]);
    const mine = { toThem: send("conv_a", YESTERDAY, [], { headerText: "#88", buttonUrlSuffix: "88" }), toAnyone: null };
    expect(fill(t, saved, mine)).toEqual([
      ["header", "#88", "Last sent to Priya Raman yesterday"],
      ["link", "88", "Last sent to Priya Raman yesterday"],
    ]);
    expect(fill(t, saved, none)).toEqual([
      ["header", "#1", "Meta's example, check it"],
      ["link", "1001", "Meta's example, check it"],
    ]);
  });

  it("typed values are kept by key and fill the same keys of another template", () => {
    const other = template({ name: "other", body: "Day {{day}} and {{extra}}", gaps: [{ key: "day", example: "x" }, { key: "extra", example: null }] });
    expect(fill(other, saved, none, { day: "Sunday", order_ref: "#5" })).toEqual([
      ["day", "Sunday", "typed"],
      ["extra", "", "Needs a value"],
    ]);
  });
});

describe("earlier sends from the sender's messages", () => {
  const row = (id: string, conversation: string, minutes: number, extra: Record<string, unknown> = {}) => ({
    server_id: id,
    direction: "outbound",
    message_type: "template",
    status: "read",
    conversation_id: conversation,
    created_at: NOW.getTime() - minutes * 60_000,
    template: JSON.stringify({ name: "order_shipped", variables: [id] }),
    ...extra,
  });

  it("takes the newest send to this conversation and overall, skipping failures and other templates", () => {
    const rows = [
      row("old_mine", "conv_a", 300),
      row("new_mine", "conv_a", 200),
      row("failed", "conv_b", 10, { status: "failed" }),
      row("other_template", "conv_b", 5, { template: JSON.stringify({ name: "promo", variables: ["x"] }) }),
      row("theirs", "conv_b", 100),
      row("inbound", "conv_b", 1, { direction: "inbound" }),
    ];
    const sends = previousSends(rows, "order_shipped", "conv_a");
    expect(sends.toThem?.variables).toEqual(["new_mine"]);
    expect(sends.toAnyone?.variables).toEqual(["theirs"]);
    expect(previousSends(rows, "order_shipped", null).toThem).toBeNull();
  });
});
