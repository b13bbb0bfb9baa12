import { cleanup, fireEvent, render } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useGlobalShortcut } from "./useGlobalShortcut";

afterEach(cleanup);

function Harness({ onHit, enabled = true }: { onHit: () => void; enabled?: boolean }) {
  useGlobalShortcut("mod+k", onHit, enabled);
  return (
    <div>
      <input aria-label="field" />
      <div aria-label="editor" contentEditable suppressContentEditableWarning />
      <button type="button">plain</button>
    </div>
  );
}

// jsdom's user agent names no Apple platform, so "mod" is Control here.
describe("useGlobalShortcut", () => {
  it("runs the handler and cancels the default outside editors", () => {
    const onHit = vi.fn();
    const { getByText } = render(<Harness onHit={onHit} />);
    const notCancelled = fireEvent.keyDown(getByText("plain"), { key: "k", ctrlKey: true });
    expect(onHit).toHaveBeenCalledTimes(1);
    expect(notCancelled).toBe(false);
  });

  it.each(["field", "editor"])("keeps the default action inside a %s", (label) => {
    const onHit = vi.fn();
    const { getByLabelText } = render(<Harness onHit={onHit} />);
    const notCancelled = fireEvent.keyDown(getByLabelText(label), { key: "k", ctrlKey: true });
    expect(onHit).toHaveBeenCalledTimes(1);
    expect(notCancelled).toBe(true);
  });

  it("leaves a key the editor already handled to the editor", () => {
    const onHit = vi.fn();
    const { getByLabelText } = render(<Harness onHit={onHit} />);
    const editor = getByLabelText("editor");
    editor.addEventListener("keydown", (e) => e.preventDefault());
    fireEvent.keyDown(editor, { key: "k", ctrlKey: true });
    expect(onHit).not.toHaveBeenCalled();
  });

  it("ignores other keys and does nothing while disabled", () => {
    const onHit = vi.fn();
    const { rerender, getByText } = render(<Harness onHit={onHit} />);
    fireEvent.keyDown(getByText("plain"), { key: "k", ctrlKey: true, shiftKey: true });
    rerender(<Harness onHit={onHit} enabled={false} />);
    fireEvent.keyDown(getByText("plain"), { key: "k", ctrlKey: true });
    expect(onHit).not.toHaveBeenCalled();
  });
});
