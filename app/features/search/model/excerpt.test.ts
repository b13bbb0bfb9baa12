import { describe, expect, it } from "vitest";
import { callSnippet, excerpt, messageExcerpt } from "./excerpt";

const filler = (n: number) => "x".repeat(n);

describe("excerpts around a match", () => {
  it("a body whose match starts at 100 shows the 24 characters before it, the match and 64 after, cut on both sides", () => {
    const body = `${filler(76)}${"b".repeat(24)}MATCH${"a".repeat(64)}${filler(30)}`;
    expect(messageExcerpt(body, "match")).toBe(`…${"b".repeat(24)}MATCH${"a".repeat(64)}…`);
  });

  it.each([
    ["a match near the start shows the body whole", `hello ann, ${filler(200)}`, "ann", `hello ann, ${filler(200)}`],
    ["a match at 23 is still near the start", `${filler(23)}ann${filler(200)}`, "ann", `${filler(23)}ann${filler(200)}`],
    ["no match shows the body whole", `${filler(300)}`, "ann", `${filler(300)}`],
    ["a match near the end is cut only in front", `${filler(100)}ann tail`, "ann", `…${filler(24)}ann tail`],
    ["the cut piece is trimmed", `${filler(50)}${" ".repeat(24)}ann${filler(10)}`, "ann", `…ann${filler(10)}`],
  ])("%s", (_name, body, query, shown) => {
    expect(messageExcerpt(body, query)).toBe(shown);
  });

  it("cuts a text without a prefix when the match is at its start", () => {
    expect(excerpt(`ann${filler(100)}`, 0, 3)).toBe(`ann${filler(64)}…`);
  });
});

describe("the snippet under a found call", () => {
  const transcript = `${filler(40)} they asked for ann twice ${filler(100)}`;
  it.each([
    ["no query: the summary", " Booked a visit ", transcript, "", true, "Booked a visit"],
    ["the summary holds the query", "Ann booked a visit", transcript, "ann", true, "Ann booked a visit"],
    ["only the transcript holds it", "Booked a visit", transcript, "ann", true, `…${filler(8)} they asked for ann twice ${filler(57)}…`],
    ["neither holds it", "Booked a visit", transcript, "zed", true, "Booked a visit"],
    ["empty summary, no match", "  ", "", "zed", true, null],
    ["without the right to hear recordings", "Ann booked", transcript, "ann", false, null],
  ])("%s", (_name, summary, text, query, allowed, snippet) => {
    expect(callSnippet(summary, text, query, allowed)).toBe(snippet);
  });
});
