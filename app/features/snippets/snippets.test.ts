import { describe, expect, it } from "vitest";
import { fillSnippet, snippetFields } from "./variables";
import { smsCounterText, smsLength } from "./smsLength";
import { findSlashToken, insertSlash, matchSnippets, slashEmptyState, slashHints, slashItems, snippetsOnOffer } from "./slashMenu";
import { findVariableToken, insertVariable, matchVariables } from "./variableMenu";
import type { SnippetEntry } from "./snippetShape";
import { availableOnText } from "./components/SnippetsSettingsPage";

const snippet = (id: string, name: string, body: string, numberIds: string[] = []): SnippetEntry => ({
  id,
  ownerId: null,
  visibility: "team",
  name,
  body,
  numberIds,
  updatedAt: null,
});

describe("filling a snippet", () => {
  const ada = snippetFields("  Ada  King Lovell ", " Demo User ");
  it.each([
    ["first name with fallback before a comma, no saved name", "Hi {{first_name | there}} , thanks", snippetFields(null, "Demo"), "Hi there, thanks"],
    ["saved name", "Hi {{ first_name }}!", ada, "Hi Ada!"],
    ["rest of the name", "{{last_name}}", ada, "King Lovell"],
    ["full name joined by one space", "{{full_name}}", ada, "Ada King Lovell"],
    ["own name trimmed", "— {{my_name}}", ada, "— Demo User"],
    ["key in any case", "{{FIRST_NAME}}", ada, "Ada"],
    ["one-word name has no last name", "Hi {{first_name}} {{last_name|x}}.", snippetFields("Cher", null), "Hi Cher x."],
    ["missing without fallback leaves nothing, spaces fold", "Hello {{first_name}} , welcome", {}, "Hello, welcome"],
    ["blank value counts as missing", "Hi {{first_name | friend }}", { first_name: "  " }, "Hi friend"],
    ["unknown key without fallback", "A {{nope}} B", {}, "A B"],
    ["no variable: text untouched", "Two  spaces , kept", {}, "Two  spaces , kept"],
    ["a key must start with a letter or _", "{{1x}}", {}, "{{1x}}"],
  ])("%s", (_name, body, fields, expected) => {
    expect(fillSnippet(body, fields)).toBe(expected);
  });
});

describe("SMS length", () => {
  it.each([
    ["empty", "", 0, 0, false],
    ["160 ASCII", "a".repeat(160), 160, 1, false],
    ["161 ASCII", "a".repeat(161), 161, 2, false],
    ["70 unicode", "ж".repeat(70), 70, 1, true],
    ["71 unicode", "ж".repeat(71), 71, 2, true],
    ["é and £ are in the GSM alphabet", "é£".repeat(80), 160, 1, false],
    ["€ takes two septets", "€".repeat(80), 80, 1, false],
    ["81 € overflow one part", "€".repeat(81), 81, 2, false],
    ["[ takes two septets", "[".repeat(81), 81, 2, false],
    ["` is not GSM", "`", 1, 1, true],
    ["an emoji is two units of unicode", "😀".repeat(35), 70, 1, true],
    ["36 emoji need two parts", "😀".repeat(36), 72, 2, true],
    ["line breaks are GSM", "a\nb\r", 4, 1, false],
  ])("%s", (_name, text, characters, segments, unicode) => {
    expect(smsLength(text)).toEqual({ characters, segments, unicode });
  });

  it("counts the trimmed body", () => {
    expect(smsCounterText("  hi  ")).toBe("2 characters · 1 SMS");
    expect(smsCounterText("ж")).toBe("1 characters · 1 SMS (unicode)");
    expect(smsCounterText("   ")).toBe("0 characters");
  });
});

describe("the slash token", () => {
  it.each([
    ["at the start", "/pri", 4, { start: 0, end: 4, query: "pri" }],
    ["after a space", "hello /", 7, { start: 6, end: 7, query: "" }],
    ["after a line break", "a\n/x", 4, { start: 2, end: 4, query: "x" }],
    ["right after a letter", "a/", 2, null],
    ["inside a word", "and/or", 6, null],
    ["caret before the slash", "/x", 0, null],
    ["word without slash", "hello", 5, null],
  ])("%s", (_name, text, caret, token) => {
    expect(findSlashToken(text, caret)).toEqual(token);
  });

  it.each([
    ["", 0, "/", 1],
    ["hi", 2, "hi /", 4],
    ["hi ", 3, "hi /", 4],
    ["ab", 1, "a /b", 3],
  ])("the button in %j at %i gives %j", (text, caret, next, nextCaret) => {
    expect(insertSlash(text, caret)).toEqual({ text: next, caret: nextCaret });
  });
});

describe("snippets on offer and the menu's items", () => {
  const all = snippet("s_all", "Pricing", "Our plans start at $10");
  const forA = snippet("s_a", "Hours", "Open 9 to 5", ["pn_a"]);
  const greet = snippet("s_greet", "Greeting", "Hi, about pricing");
  const list = [all, forA, greet];

  it.each([
    ["number A", "pn_a", ["s_all", "s_a", "s_greet"]],
    ["number B", "pn_b", ["s_all", "s_greet"]],
    ["no number", null, ["s_all", "s_greet"]],
  ])("%s", (_name, numberId, ids) => {
    expect(snippetsOnOffer(list, numberId).map((s) => s.id)).toEqual(ids);
  });

  it("lists name matches before body-only matches", () => {
    expect(matchSnippets(list, " PRIC ").map((s) => s.id)).toEqual(["s_all", "s_greet"]);
    expect(matchSnippets(list, "").map((s) => s.id)).toEqual(["s_all", "s_a", "s_greet"]);
  });

  it.each([
    ["a query that matches nothing", list, 3, "zebra", "", ["create:Create “zebra” from what you’ve typed"]],
    ["no snippet at all", [], 0, "", "", ["create:Create your first snippet"]],
    ["nothing on offer but snippets exist", [], 2, "", "", ["new:New snippet"]],
    ["matches without a draft", [all], 1, "", "", ["snippet:s_all"]],
    ["matches with a draft", [all], 1, "", "Thanks for calling", ["create:Save this draft as a snippet", "snippet:s_all"]],
  ])("%s", (_name, offered, total, query, draft, expected) => {
    const items = slashItems({ offered, total, query, draft });
    expect(items.map((i) => (i.kind === "snippet" ? `snippet:${i.snippet.id}` : `${i.kind}:${i.label}`))).toEqual(expected);
  });

  it("hints leave out navigation when the only item creates", () => {
    expect(slashHints(slashItems({ offered: [], total: 0, query: "", draft: "" }), 0)).toEqual(["↵ create", "esc close"]);
    expect(slashHints(slashItems({ offered: [all], total: 1, query: "", draft: "" }), 0)).toEqual(["↑↓ navigate", "↵ insert", "esc close"]);
  });

  it.each([
    [0, "pn_a", "No snippets yet"],
    [3, "pn_a", "Nothing saved for this number"],
    [3, null, "No snippets for this thread"],
  ])("empty state with %i snippets, number %s", (total, numberId, title) => {
    expect(slashEmptyState({ offered: [], total, query: "", phoneNumberId: numberId })?.title).toBe(title);
  });
});

describe("the variable menu", () => {
  it.each([
    ["just typed", "Hi {{", 5, { start: 3, end: 5, query: "" }],
    ["with a query", "Hi {{fir", 8, { start: 3, end: 8, query: "fir" }],
    ["closed braces", "Hi {{x}} ", 9, null],
    ["a line break after", "Hi {{\nx", 7, null],
    ["one brace", "Hi {", 4, null],
  ])("%s", (_name, text, caret, token) => {
    expect(findVariableToken(text, caret)).toEqual(token);
  });

  it("lists the keys holding the query and inserts key and fallback", () => {
    expect(matchVariables(" NAME ").map((v) => v.key)).toEqual(["first_name", "last_name", "full_name", "my_name"]);
    expect(matchVariables("first").map((v) => v.key)).toEqual(["first_name"]);
    const token = findVariableToken("Hi {{fi, bye", 7)!;
    expect(insertVariable("Hi {{fi, bye", token, "first_name", "  there ")).toEqual({ text: "Hi {{first_name | there}}, bye", caret: 25 });
  });
});

describe("where a snippet is available", () => {
  const numbers = [
    { id: "pn_a", e164: "+15550100100", name: "Main line", emoji: "📞" },
    { id: "pn_b", e164: "+15550100110", name: "Number", emoji: null },
  ];
  it.each([
    [[], "All numbers"],
    [["pn_a"], "Main line"],
    [["pn_a", "pn_b"], "Main line +1"],
    [["pn_b"], "+1 555 010 0110"],
    [["pn_gone"], "1 number"],
  ])("%j reads %j", (ids, text) => {
    expect(availableOnText(ids, numbers).replace(/[\s ]+/g, " ")).toBe(text.replace(/[\s ]+/g, " "));
  });
});
