import { describe, expect, it } from "vitest";
import type { Field, FieldSource } from "./fields";
import { formState, type HeaderFile } from "./formState";
import type { Template } from "./template";

const plain = { header: null } as unknown as Template;
const withMedia = (kind: string) => ({ header: { kind, text: null, gap: null } }) as unknown as Template;
const field = (label: string, value: string, kind: FieldSource["kind"] = "typed"): Field => ({
  key: label,
  role: "body",
  label,
  value,
  source: kind === "typed" ? { kind } : ({ kind, label: "" } as FieldSource),
});

describe("form states", () => {
  it.each<[string, Template, Field[], HeaderFile | null, string, string, boolean]>([
    ["a line break", plain, [field("Day", "Mon\nday"), field("Name", "")], null, "invalid", "Day: no line breaks or tabs", false],
    ["a tab", plain, [field("Day", "Mon\tday")], null, "invalid", "Day: no line breaks or tabs", false],
    ["four spaces", plain, [field("Name", "a    b")], null, "invalid", "Name: no more than three spaces in a row", false],
    ["three spaces", plain, [field("Name", "a   b")], null, "ready", "Ready to send", true],
    ["one empty value", plain, [field("A", ""), field("B", "x", "example")], null, "missing", "1 value to fill", false],
    ["two empty values", plain, [field("A", " "), field("B", "")], null, "missing", "2 values to fill", false],
    ["an outside value", plain, [field("A", "x", "outside"), field("B", "y", "example")], null, "unconfirmed", "1 value from another chat to confirm", false],
    ["one example", plain, [field("A", "x", "example"), field("B", "y", "contact")], null, "examples", "1 example to check", true],
    ["two examples", plain, [field("A", "x", "example"), field("B", "y", "example")], null, "examples", "2 examples to check", true],
    ["all filled", plain, [field("A", "x", "contact"), field("B", "y", "last-send")], null, "ready", "Ready to send", true],
    ["an image header not chosen", withMedia("image"), [field("A", "x")], null, "missing", "Needs an image for the header", false],
    ["a video header storing", withMedia("video"), [field("A", "x")], { status: "uploading" }, "missing", "Storing the header…", false],
    ["a document header stored", withMedia("document"), [field("A", "x")], { status: "stored" }, "ready", "Ready to send", true],
    ["an unknown media kind", withMedia("sticker"), [], null, "missing", "Needs a file for the header", false],
  ])("%s", (_, template, fields, header, kind, text, canSend) => {
    expect(formState(template, fields, header)).toEqual({ kind, text, canSend });
  });
});
