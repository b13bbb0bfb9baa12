// The composer's emoji and sticker wiring, with a light stand-in for the
// emoji picker (its own tests cover the grid).
import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import type { ReactElement, ReactNode } from "react";
import { describe, expect, it, vi } from "vitest";
import { useEmptyDatabase } from "../../../lib/db/testing";

vi.mock("../../../ui/pickers/EmojiPicker", () => ({
  EmojiPicker: ({ open, onOpenChange, onPick, trigger, stickers }: { open: boolean; onOpenChange: (o: boolean) => void; onPick: (e: string) => void; trigger: ReactElement<{ onClick?: () => void }>; stickers?: ReactNode }) => (
    <>
      <span onClick={() => onOpenChange(!open)}>{trigger}</span>
      {open && (
        <div role="dialog" aria-label="Emoji picker">
          <button type="button" onClick={() => onPick("😀")}>grinning face</button>
          {stickers !== undefined && <div data-testid="stickers">{stickers}</div>}
        </div>
      )}
    </>
  ),
}));

import { Composer } from "./Composer";

useEmptyDatabase();

describe("emoji and stickers", () => {
  it("puts a picked emoji in place of the selection, caret after it", async () => {
    render(<Composer onSend={vi.fn()} sendTyping={() => true} />);
    const box = screen.getByRole("textbox") as HTMLTextAreaElement;
    fireEvent.change(box, { target: { value: "Hi there!" } });
    box.setSelectionRange(3, 8);
    fireEvent.click(screen.getByRole("button", { name: "Insert emoji" }));
    fireEvent.click(screen.getByRole("button", { name: "grinning face" }));
    await waitFor(() => expect(box.value).toBe("Hi 😀!"));
    expect(box.selectionStart).toBe(5);
  });

  it.each([
    ["with a sticker send", true, "Stickers your customers send will collect here."],
    ["without one", false, null],
  ])("the stickers tab %s", (_name, withStickers, text) => {
    render(<Composer onSend={vi.fn()} sendTyping={() => true} onSendSticker={withStickers ? vi.fn() : undefined} />);
    fireEvent.click(screen.getByRole("button", { name: "Insert emoji" }));
    if (text) expect(screen.getByTestId("stickers")).toHaveTextContent(text);
    else expect(screen.queryByTestId("stickers")).toBeNull();
  });
});
