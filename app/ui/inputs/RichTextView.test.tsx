import { cleanup, render, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { RichTextView } from "./RichTextView";

afterEach(cleanup);

async function shown(html: string): Promise<HTMLElement> {
  const { container } = render(<RichTextView html={html} />);
  return waitFor(() => {
    const view = container.querySelector(".ProseMirror") as HTMLElement | null;
    expect(view).not.toBeNull();
    return view!;
  });
}

describe("rich text shown read-only", () => {
  it.each([
    ["a script", `<p>Hi</p><script>window.__x = 1</script>`, "Hi"],
    ["an image with a handler", `<p><img src="x" onerror="window.__x = 1">Hi</p>`, "Hi"],
    ["a javascript: link", `<p><a href="javascript:window.__x=1">Hi</a></p>`, "Hi"],
    ["a handler on a kept node", `<p onclick="window.__x=1"><strong onmouseover="window.__x=1">Hi</strong></p>`, "Hi"],
    ["an iframe and an svg", `<iframe src="https://evil.test"></iframe><svg onload="window.__x=1"><text>Hi</text></svg>`, "Hi"],
    ["a style that loads", `<p><span style="background:url(https://evil.test/x.png); font-size: 18px">Hi</span></p>`, "Hi"],
  ])("drops %s and keeps the text", async (_, html, text) => {
    const view = await shown(html);
    expect(view.textContent).toContain(text);
    expect(view.querySelectorAll("script, img, a, iframe, svg, [onerror], [onclick], [onmouseover], [onload]")).toHaveLength(0);
    expect(view.innerHTML).not.toMatch(/javascript:|url\(|evil\.test/);
    expect((window as { __x?: unknown }).__x).toBeUndefined();
  });

  it("keeps what the editor writes: paragraphs, marks, lists and font sizes", async () => {
    const view = await shown(`<p><strong>B</strong> <em>I</em> <u>U</u> <s>S</s></p><ul><li><p>one</p></li></ul><p><span style="font-size: 18px">big</span></p>`);
    expect(view.querySelectorAll("strong, em, u, s, ul li")).toHaveLength(5);
    expect((view.querySelector("span[style]") as HTMLElement | null)?.style.fontSize).toBe("18px");
    expect(view.getAttribute("contenteditable")).toBe("false");
  });
});
