import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { createRef } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Editor } from "@tiptap/react";
import { MentionEditor, type MentionEditorHandle } from "./MentionEditor";
import { docToText, matchPeople, textToDoc, type MentionPerson } from "./mentionText";

afterEach(cleanup);

// jsdom lays nothing out; the editor asks ranges for their boxes when it scrolls the caret into view.
const emptyRect = () => ({ x: 0, y: 0, top: 0, left: 0, right: 0, bottom: 0, width: 0, height: 0, toJSON: () => ({}) }) as DOMRect;
Range.prototype.getClientRects ??= () => ({ length: 0, item: () => null, [Symbol.iterator]: [][Symbol.iterator] }) as unknown as DOMRectList;
Range.prototype.getBoundingClientRect ??= emptyRect;

const ana = { id: "0f8b8a9e-1111-4c2d-9e8f-000000000001", name: "Ana Ruiz" };
const ben = { id: "0f8b8a9e-1111-4c2d-9e8f-000000000002", name: "Ben Okafor" };
const people: MentionPerson[] = [ana, ben];

describe("mention text form", () => {
  it.each([
    ["plain text", "hello", "hello"],
    ["a chip becomes its token", `hi @[user:${ana.id}] there`, `hi @[user:${ana.id}] there`],
    ["line breaks survive as hard breaks", "one\ntwo\n\nfour", "one\ntwo\n\nfour"],
    ["an unknown person's token stays text", "@[user:0f8b8a9e-1111-4c2d-9e8f-0000000000ff]", "@[user:0f8b8a9e-1111-4c2d-9e8f-0000000000ff]"],
    ["a malformed token stays text", "@[user:nope]", "@[user:nope]"],
  ])("%s", (_name, text, expected) => {
    expect(docToText(textToDoc(text, people))).toBe(expected);
  });

  it("rebuilds chips from an upper-case token", () => {
    const doc = textToDoc(`@[user:${ana.id.toUpperCase()}]`, people);
    expect(doc.content![0]!.content![0]).toEqual({ type: "mention", attrs: { id: ana.id, label: "Ana Ruiz" } });
  });

  it("joins paragraphs with a line break", () => {
    const doc = { type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: "a" }] }, { type: "paragraph" }, { type: "paragraph", content: [{ type: "text", text: "b" }] }] };
    expect(docToText(doc)).toBe("a\n\nb");
  });

  it("offers at most eight people whose name contains the query in any case", () => {
    const many = Array.from({ length: 12 }, (_, i) => ({ id: String(i), name: `Sam ${i}` }));
    expect(matchPeople(many, "sAM")).toHaveLength(8);
    expect(matchPeople(people, "oka").map((p) => p.name)).toEqual(["Ben Okafor"]);
    expect(matchPeople(people, "zed")).toEqual([]);
  });
});

function editorOf(): Editor {
  return (document.querySelector(".ProseMirror") as HTMLElement & { editor: Editor }).editor;
}

function key(target: Element, k: string, init: KeyboardEventInit = {}) {
  fireEvent.keyDown(target, { key: k, ...init });
}

describe("MentionEditor", () => {
  it("picks a teammate after @ with the arrows (wrapping) and inserts a chip", async () => {
    const onSubmit = vi.fn();
    const handle = createRef<MentionEditorHandle>();
    render(<MentionEditor ref={handle} people={people} placeholder="Write comment" onSubmit={onSubmit} />);
    const box = await screen.findByRole("textbox", { name: "Comment" });
    act(() => editorOf().chain().focus().insertContent("Hi @").run());
    const list = await screen.findByRole("listbox", { name: "Teammates" });
    expect(list).toHaveTextContent("Ana Ruiz");
    expect(list).toHaveTextContent("Ben Okafor");
    act(() => key(box, "ArrowUp"));
    expect(screen.getByRole("option", { name: /Ben Okafor/ })).toHaveAttribute("aria-selected", "true");
    act(() => key(box, "ArrowDown"));
    expect(screen.getByRole("option", { name: /Ana Ruiz/ })).toHaveAttribute("aria-selected", "true");
    // Enter takes the highlighted person while the picker is open; it does not send.
    act(() => key(box, "Enter"));
    await waitFor(() => expect(screen.queryByRole("listbox")).toBeNull());
    expect(onSubmit).not.toHaveBeenCalled();
    expect(box.querySelector("[data-mention-id]")).toHaveTextContent("@Ana Ruiz");
    expect(handle.current!.getText()).toBe(`Hi @[user:${ana.id}] `);
    act(() => key(box, "Enter"));
    expect(onSubmit).toHaveBeenCalledWith(`Hi @[user:${ana.id}] `);
  });

  it("says when nobody matches", async () => {
    render(<MentionEditor people={people} />);
    await screen.findByRole("textbox", { name: "Comment" });
    act(() => editorOf().chain().focus().insertContent("@zz").run());
    expect(await screen.findByRole("listbox")).toHaveTextContent("No teammates found");
  });

  it("removes a chip and its @ with one Backspace", async () => {
    const handle = createRef<MentionEditorHandle>();
    render(<MentionEditor ref={handle} people={people} />);
    await screen.findByRole("textbox", { name: "Comment" });
    act(() => handle.current!.setText(`x @[user:${ben.id}]`));
    act(() => {
      editorOf().commands.focus("end");
      editorOf().commands.keyboardShortcut("Backspace");
    });
    expect(handle.current!.getText()).toBe("x ");
  });

  it("sends with Mod-Enter, keeps Shift-Enter as a line break, and holds keys while composing", async () => {
    const onSubmit = vi.fn();
    const handle = createRef<MentionEditorHandle>();
    render(<MentionEditor ref={handle} people={people} onSubmit={onSubmit} />);
    const box = await screen.findByRole("textbox", { name: "Comment" });
    act(() => editorOf().chain().focus().insertContent("a").run());
    act(() => key(box, "Enter", { shiftKey: true }));
    act(() => editorOf().chain().insertContent("b").run());
    expect(handle.current!.getText()).toBe("a\nb");
    act(() => key(box, "Enter", { ctrlKey: true }));
    expect(onSubmit).toHaveBeenLastCalledWith("a\nb");
    onSubmit.mockClear();
    Object.defineProperty(editorOf().view, "composing", { configurable: true, get: () => true });
    act(() => key(box, "Enter"));
    expect(onSubmit).not.toHaveBeenCalled();
  });

  it("is a plain box with mentions off", async () => {
    const onSubmit = vi.fn();
    const handle = createRef<MentionEditorHandle>();
    render(<MentionEditor ref={handle} mentions={false} people={people} placeholder="Write comment" onSubmit={onSubmit} />);
    const box = screen.getByRole("textbox", { name: "Comment" });
    expect(box.tagName).toBe("TEXTAREA");
    fireEvent.change(box, { target: { value: "@Ana hi" } });
    expect(screen.queryByRole("listbox")).toBeNull();
    fireEvent.keyDown(box, { key: "Enter", shiftKey: true });
    expect(onSubmit).not.toHaveBeenCalled();
    fireEvent.keyDown(box, { key: "Enter" });
    expect(onSubmit).toHaveBeenCalledWith("@Ana hi");
    act(() => handle.current!.setText("back"));
    expect(box).toHaveValue("back");
  });
});
