import { describe, expect, it } from "vitest";
import { newValue, parseValues, toolBody, toolProblem, valueCountText, type ToolDraft } from "./customTool";

const base: ToolDraft = { name: "Book", description: "When they want a slot", url: "https://hooks.example.test/book", values: [] };
const value = (name: string, description = "d") => ({ ...newValue(), name, description });

describe("custom tool checks, first failure wins", () => {
  it.each([
    ["a blank name", { ...base, name: "  ", description: "" }, "Give the tool a name"],
    ["a blank description", { ...base, description: " " }, "Say when the receptionist should use this tool"],
    ["a blank address", { ...base, url: " " }, "Say where we should send it"],
    ["an http address", { ...base, url: "http://hooks.example.test/book" }, "The address must start with https://"],
    ["a value named 1st", { ...base, values: [value("1st")] }, "`1st` is not a value name; use letters, digits and underscores"],
    ["date asked for twice", { ...base, values: [value("date"), value(" date ")] }, "`date` is asked for twice"],
    ["a value without a description", { ...base, values: [value("when", " ")] }, "Say what `when` is, so the receptionist can fill it"],
    ["the first bad value wins", { ...base, values: [value("ok"), value("bad-name"), value("ok")] }, "`bad-name` is not a value name; use letters, digits and underscores"],
    ["a value with a blank name is skipped", { ...base, values: [value("  ", "")] }, null],
    ["a good tool", { ...base, values: [value("_when")] }, null],
  ])("%s", (_, draft, problem) => {
    expect(toolProblem(draft)).toBe(problem);
  });

  it("a save drops blank-named values, trims names and keeps the tool's body, position and state", () => {
    const body = toolBody({ ...base, name: " Book ", values: [value(" when "), value("")] }, { body: "{}", position: 3, enabled: false });
    expect(body).toEqual({ name: "Book", description: "When they want a slot", url: "https://hooks.example.test/book", parameters: [{ ...value("when") }], body: "{}", position: 3, enabled: false });
    expect(toolBody(base, null)).toMatchObject({ body: "", position: 0, enabled: true });
  });

  it.each([
    [0, "Takes no values"],
    [1, "1 value"],
    [3, "3 values"],
  ])("%i values read %s", (n, text) => expect(valueCountText(n)).toBe(text));

  it("reads stored values", () => {
    expect(parseValues('[{"name":"a","kind":"number"},{"kind":"x"},{"name":"b","kind":"weird"}]').map((v) => [v.name, v.kind])).toEqual([["a", "number"], ["b", "string"]]);
    expect(parseValues("not json")).toEqual([]);
  });
});
