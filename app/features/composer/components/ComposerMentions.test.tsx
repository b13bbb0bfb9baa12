import { act, fireEvent, render, waitFor } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import type { Editor } from "@tiptap/react";
import { useEmptyDatabase } from "../../../lib/db/testing";
import { Composer } from "./Composer";

useEmptyDatabase();

const emptyRect = () => ({ x: 0, y: 0, top: 0, left: 0, right: 0, bottom: 0, width: 0, height: 0, toJSON: () => ({}) }) as DOMRect;
Range.prototype.getClientRects ??= () => ({ length: 0, item: () => null, [Symbol.iterator]: [][Symbol.iterator] }) as unknown as DOMRectList;
Range.prototype.getBoundingClientRect ??= emptyRect;

const ana = { id: "0f8b8a9e-1111-4c2d-9e8f-000000000001", name: "Ana Ruiz" };
const editorOf = () => (document.querySelector(".ProseMirror") as HTMLElement & { editor: Editor }).editor;

describe("the composer with mentions", () => {
  it("sends the mention tokens and rebuilds the chips after a failed send", async () => {
    const onSend = vi.fn(async () => ({ success: false, error: "Offline" }));
    render(<Composer onSend={onSend} mentionPeople={[ana]} placeholder="Write comment" sendTyping={() => true} snippets={{ phoneNumberId: null, fields: {} }} />);
    await waitFor(() => expect(document.querySelector(".ProseMirror")).not.toBeNull());
    act(() => {
      editorOf().commands.setContent({ type: "doc", content: [{ type: "paragraph", content: [{ type: "text", text: "hi " }, { type: "mention", attrs: { id: ana.id, label: ana.name } }] }] }, { emitUpdate: true });
    });
    fireEvent.keyDown(document.querySelector(".ProseMirror")!, { key: "Enter" });
    await waitFor(() => expect(onSend).toHaveBeenCalledWith(`hi @[user:${ana.id}]`, []));
    await waitFor(() => expect(document.querySelector("[data-mention-id]")).not.toBeNull());
    expect(document.querySelector(".ProseMirror")!.textContent).toBe("hi @Ana Ruiz");
    // Snippets are never offered in the mention editor.
    expect(document.querySelector('[aria-label="Insert a snippet"]')).toBeNull();
  });
});
