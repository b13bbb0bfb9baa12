import { describe, expect, it } from "vitest";
import { fromMarkdown } from "mdast-util-from-markdown";
import { gfmFromMarkdown } from "mdast-util-gfm";
import { gfm } from "micromark-extension-gfm";
import { readAnswer, type AnswerDocument } from "./answerDocument";

const whole = (text: string) => fromMarkdown(text, { extensions: [gfm()], mdastExtensions: [gfmFromMarkdown()] }).children;
// Trees compared without positions: a piece read alone carries its own offsets.
const bare = (value: unknown): unknown =>
  Array.isArray(value) ? value.map(bare) : value && typeof value === "object" ? Object.fromEntries(Object.entries(value).filter(([k]) => k !== "position").map(([k, v]) => [k, bare(v)])) : value;

/** Reads `text` as it streams in pieces of the given sizes (taken in turn), checking every state against a whole read. */
function streamed(text: string, sizes: readonly number[]): AnswerDocument {
  let doc: AnswerDocument | null = null;
  for (let n = 0, k = 0; n < text.length; k++) {
    n = Math.min(text.length, n + sizes[k % sizes.length]!);
    const part = text.slice(0, n);
    doc = readAnswer(part, doc);
    expect(bare(doc.blocks), JSON.stringify(part)).toEqual(bare(whole(part)));
  }
  return doc!;
}

// One character at a time (short texts only), even pieces, and uneven ones as a busy page takes them.
const PIECES = [[1], [7], [23], [3, 41, 2, 17, 60, 5]] as const;

const SAMPLES = [
  "1. First\n\n2. Second\n\n3. Third\n\nAfter the list.",
  "- item\n\n    indented paragraph under the item\n\n- next",
  "See [the report][r] and [r].\n\nMore text.\n\n[r]: https://reports.example.test/r \"Report\"",
  "A claim.[^1] Another.[^note]\n\nMiddle.\n\n[^1]: The source.\n\n[^note]: A longer note\n\n    with a second paragraph.",
  "````\ncode\n```\nstill code\n\n````\n\nafter",
  "# Title\n\nText\n\n## Sub\n\n| a | b |\n| :- | -: |\n| 1 | 2 |\n| 3 | 4 |\n| 5 | 6 |\n\nTail [x].\n\n[x]: https://x.test",
  "| h | i |\n| - | - |\n" + Array.from({ length: 30 }, (_, k) => `| r${k} | **${k}** |\n`).join("") + "\nafter the table\n\n> quote\n> more\n\n- [ ] task\n- [x] done",
  [
    "Here is what happened today.",
    "",
    "| Caller | Time | Outcome |",
    "| --- | --- | --- |",
    "| Ann Lee | 9:12 | Missed |",
    "| Bob Stone | 10:40 | Answered |",
    "",
    "See [the report](https://reports.example.test/today), [run me](javascript:alert(1)) and [settings](/settings).",
    "",
    '<script>window.x = true</script><img src="http://127.0.0.1:9/x.png">',
    "",
    "![Chart of calls](http://127.0.0.1:9/chart.png)",
  ].join("\n"),
  "Para\n===\n\n* one\n* two\n\n  continued\n\n***\n\n<div>raw</div>\n\nend",
];

describe("reading an answer", () => {
  it.each(SAMPLES.flatMap((text) => PIECES.filter((p) => p[0] !== 1 || text.length < 300).map((sizes) => [text, sizes.join(",")] as const)))("%j in pieces of %s reads as the whole text does", (text, sizes) => {
    streamed(text, sizes.split(",").map(Number));
  });

  it("keeps settled blocks and finished table rows between reads", () => {
    const rows = Array.from({ length: 20 }, (_, k) => `| r${k} | ${k} |\n`).join("");
    const a = readAnswer(`Intro\n\n| h | i |\n| - | - |\n${rows}`);
    const b = readAnswer(`Intro\n\n| h | i |\n| - | - |\n${rows}| more |`, a);
    expect(b.blocks[0]).toBe(a.blocks[0]);
    const table = (d: AnswerDocument) => d.blocks[1] as { children: unknown[] };
    expect(table(b).children.slice(0, 20)).toEqual(table(a).children.slice(0, 20));
    expect(table(b).children[5]).toBe(table(a).children[5]);
  });

  it("resolves labels defined later and numbers footnotes by first citation", () => {
    const doc = streamed("One[^b] two[^a] [site][s].\n\nText.\n\n[^a]: A.\n\n[^b]: B.\n\n[s]: https://s.test", [5]);
    expect(doc.footnotes.map((f) => [f.id, f.number])).toEqual([["b", 1], ["a", 2]]);
    expect(doc.links.get("s")).toEqual({ url: "https://s.test", title: null });
  });
});
