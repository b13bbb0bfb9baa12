import { act, cleanup, render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { RichTextEditor } from "./RichTextEditor";

afterEach(cleanup);

describe("RichTextEditor", () => {
  it("takes over a changed outside value silently and ignores the same HTML", async () => {
    const onChange = vi.fn();
    const { rerender } = render(<RichTextEditor value="<p>Hello</p>" onChange={onChange} />);
    const box = await screen.findByRole("textbox", { name: "Content" });
    expect(box).toHaveTextContent("Hello");

    rerender(<RichTextEditor value="<p>Hello</p>" onChange={onChange} />);
    rerender(<RichTextEditor value="<p>Other <strong>text</strong></p>" onChange={onChange} />);
    await waitFor(() => expect(box).toHaveTextContent("Other text"));
    rerender(<RichTextEditor value="<p>Other <strong>text</strong></p>" onChange={onChange} />);
    expect(onChange).not.toHaveBeenCalled();
  });

  it("reports edits as HTML and drops what the kit leaves out", async () => {
    const onChange = vi.fn();
    render(<RichTextEditor value="" onChange={onChange} />);
    await screen.findByRole("textbox", { name: "Content" });
    act(() => screen.getByRole("button", { name: "Bold" }).click());
    const editorEl = document.querySelector(".ProseMirror") as HTMLElement & { editor?: { commands: { insertContent: (c: string) => void } } };
    act(() => editorEl.editor!.commands.insertContent("<h1>Title</h1><blockquote>q</blockquote><a href='https://x.test'>link</a>"));
    const html = onChange.mock.calls.at(-1)![0] as string;
    expect(html).not.toMatch(/<h1|<blockquote|<a /);
    expect(html).toContain("Title");
  });

  it("shows the placeholder while empty", async () => {
    render(<RichTextEditor value="" onChange={() => {}} />);
    await screen.findByRole("textbox", { name: "Content" });
    expect(document.querySelector("[data-placeholder]")).toHaveAttribute("data-placeholder", "Start typing your content…");
  });
});
