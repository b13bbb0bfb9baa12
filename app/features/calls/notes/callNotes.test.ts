import { describe, expect, it } from "vitest";
import { isEmptyNoteHtml, plainTextToHtml } from "./callNotes";

describe("note text", () => {
  it.each([
    ["one line", "<p>one line</p>"],
    ["a\nb", "<p>a<br>b</p>"],
    ["a\n\nb\n\n\nc", "<p>a</p><p>b</p><p>c</p>"],
    ["<b> & </b>", "<p>&lt;b&gt; &amp; &lt;/b&gt;</p>"],
  ])("%j as HTML is %j", (text, html) => {
    expect(plainTextToHtml(text)).toBe(html);
  });

  it.each([
    ["", true],
    ["<p></p>", true],
    ["<p>&nbsp;</p><p>\u00a0 </p>", true],
    ["<p>x</p>", false],
  ])("%j is empty: %s", (html, empty) => {
    expect(isEmptyNoteHtml(html)).toBe(empty);
  });
});
