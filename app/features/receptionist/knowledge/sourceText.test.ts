import { describe, expect, it } from "vitest";
import { openableAddress } from "../shared/outsideLinks";
import { htmlIsEmpty, isPdf, plainTextToHtml, sourceOf, withAttached, type SourceItem } from "./sourceText";

describe("plain text to HTML", () => {
  it.each([
    ["two paragraphs at a blank line", "First\n\nSecond", "<p>First</p><p>Second</p>"],
    ["a single line break", "One\nTwo", "<p>One<br>Two</p>"],
    ["markup characters escaped", "<script>alert(1)</script> & more", "<p>&lt;script&gt;alert(1)&lt;/script&gt; &amp; more</p>"],
    ["several blank lines and Windows line ends", "a\r\n\r\n\r\nb\r\nc", "<p>a</p><p>b<br>c</p>"],
    ["a blank line holding spaces", "a\n  \nb", "<p>a</p><p>b</p>"],
    ["nothing", "", ""],
  ])("%s", (_, text, html) => {
    expect(plainTextToHtml(text)).toBe(html);
  });

  it.each([
    ["<p></p>", true],
    ["<p>&nbsp;</p>", true],
    ["<p>x</p>", false],
  ])("%s is empty: %s", (html, empty) => expect(htmlIsEmpty(html)).toBe(empty));
});

describe("sources", () => {
  it.each([
    [{ name: "a.pdf", url: "", mime_type: "application/pdf" }, true],
    [{ name: "a.pdf", url: "", mime_type: "text/plain" }, false],
    [{ name: "A.PDF", url: "", mime_type: null }, true],
    [{ name: "a.docx", url: "", mime_type: null }, false],
    [null, false],
  ])("isPdf(%j) is %s", (file, pdf) => expect(isPdf(file)).toBe(pdf));

  it("a switch changes one source in the cached list", () => {
    const list = [sourceOf({ id: "a", attached_to_receptionist: true }), sourceOf({ id: "b" })] as SourceItem[];
    expect(withAttached(list, "b", true)!.map((s) => s.attached)).toEqual([true, true]);
    expect(withAttached(withAttached(list, "b", true), "a", false)!.map((s) => s.attached)).toEqual([false, true]);
    expect(sourceOf({ name: "x" })).toBeNull();
  });

  it.each([
    ["https://files.example.test/a.pdf", null, "https://files.example.test/a.pdf"],
    ["http://files.example.test/a.pdf", null, null],
    ["http://127.0.0.1:8787/__receptionist/files/a.pdf", "http://127.0.0.1:8787", "http://127.0.0.1:8787/__receptionist/files/a.pdf"],
    ["http://127.0.0.1:9999/a.pdf", "http://127.0.0.1:8787", null],
    ["javascript:alert(1)", "http://127.0.0.1:8787", null],
    ["file:///etc/passwd", null, null],
    ["", null, null],
  ])("openableAddress(%s)", (raw, base, result) => {
    expect(openableAddress(raw, base)).toBe(result);
  });
});
