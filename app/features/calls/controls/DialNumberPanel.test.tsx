import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DialNumberPanel } from "./DialNumberPanel";

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function panel() {
  const onAdd = vi.fn();
  const onClose = vi.fn();
  const windowKeys: string[] = [];
  const listener = (e: KeyboardEvent) => void windowKeys.push(e.key);
  window.addEventListener("keydown", listener);
  render(<DialNumberPanel fromLine="+15550100100" lineChoice={null} onAdd={onAdd} onClose={onClose} />);
  const region = screen.getByRole("region", { name: "Dial a number" });
  const key = (k: string) => fireEvent.keyDown(region, { key: k });
  return { onAdd, onClose, windowKeys, key, cleanup: () => window.removeEventListener("keydown", listener) };
}

describe("dialling a number to add", () => {
  it("takes typed keys without letting them reach the window, and adds the number in E.164 on Enter", () => {
    const p = panel();
    const add = screen.getByRole("button", { name: "Add number" }) as HTMLButtonElement;
    for (const k of "202555014") p.key(k);
    expect(add.disabled).toBe(true);
    p.key("4");
    p.key("x");
    p.key("Backspace");
    p.key("3");
    expect(add.disabled).toBe(false);
    p.key("Enter");
    expect(p.onAdd).toHaveBeenCalledWith("+12025550143");
    expect(p.windowKeys).toEqual([]);
    p.key("Escape");
    expect(p.onClose).toHaveBeenCalledTimes(1);
    p.cleanup();
  });

  it("a 400 ms hold on 0 types + only; a short press types 0", () => {
    const p = panel();
    const zero = screen.getByRole("button", { name: "0" });
    fireEvent.pointerDown(zero);
    act(() => void vi.advanceTimersByTime(399));
    fireEvent.pointerUp(zero);
    fireEvent.click(zero);
    fireEvent.pointerDown(zero);
    act(() => void vi.advanceTimersByTime(400));
    fireEvent.pointerUp(zero);
    fireEvent.click(zero);
    expect(screen.getByLabelText("Number").textContent).toBe("0+");
    p.cleanup();
  });
});
