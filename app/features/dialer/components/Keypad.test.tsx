import { act, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Keypad } from "./Keypad";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function Harness({ initial = "", phase = "dial" as "dial" | "call", onTone = vi.fn() }) {
  const [text, setText] = useState(initial);
  return (
    <>
      <output data-testid="text">{text}</output>
      <Keypad phase={phase} onTone={onTone} onKey={(k) => setText((t) => t + k)} onDelete={() => setText((t) => t.slice(0, -1))} hasNumber={text.length > 0} />
    </>
  );
}

const text = () => screen.getByTestId("text").textContent;
const key = (k: string) => screen.getAllByRole("button").find((b) => b.getAttribute("data-key") === k)!;

describe("the keypad", () => {
  it.each([
    ["a short press gives 0", 399, "0"],
    ["a 400 ms hold gives + only", 400, "+"],
    ["a longer hold still gives one +", 1500, "+"],
  ])("%s", (_, heldMs, typed) => {
    render(<Harness />);
    fireEvent.pointerDown(key("0"));
    act(() => void vi.advanceTimersByTime(heldMs));
    fireEvent.pointerUp(key("0"));
    fireEvent.click(key("0"));
    expect(text()).toBe(typed);
  });

  it("holding 0 during a call sends 0, never +", () => {
    render(<Harness phase="call" />);
    fireEvent.pointerDown(key("0"));
    act(() => void vi.advanceTimersByTime(800));
    fireEvent.click(key("0"));
    expect(text()).toBe("0");
  });

  it("leaving the key ends the hold before it counts", () => {
    render(<Harness />);
    fireEvent.pointerDown(key("0"));
    act(() => void vi.advanceTimersByTime(200));
    fireEvent.pointerLeave(key("0"));
    act(() => void vi.advanceTimersByTime(500));
    expect(text()).toBe("");
  });

  it("every key plays its tone on pointer down", () => {
    const onTone = vi.fn();
    render(<Harness onTone={onTone} />);
    for (const k of ["1", "5", "#"]) fireEvent.pointerDown(key(k));
    expect(onTone.mock.calls.map(([k]) => k)).toEqual(["1", "5", "#"]);
  });

  it.each([
    ["a press deletes one at once", 0, "12345678"],
    ["nothing more before 400 ms", 399, "12345678"],
    ["again at 400 ms", 400, "1234567"],
    ["then every 60 ms", 400 + 3 * 60, "1234"],
    ["until the number is empty", 5000, ""],
  ])("Delete: %s", (_, heldMs, left) => {
    render(<Harness initial="123456789" />);
    const del = screen.getByRole("button", { name: "Delete" });
    fireEvent.pointerDown(del);
    act(() => void vi.advanceTimersByTime(heldMs));
    expect(text()).toBe(left);
  });

  it.each(["pointerUp", "pointerLeave", "pointerCancel"] as const)("Delete stops repeating on %s", (event) => {
    render(<Harness initial="123456789" />);
    const del = screen.getByRole("button", { name: "Delete" });
    fireEvent.pointerDown(del);
    act(() => void vi.advanceTimersByTime(460));
    fireEvent[event](del);
    act(() => void vi.advanceTimersByTime(1000));
    expect(text()).toBe("123456");
  });

  it("hides Delete while the number is empty and offers Hang up during a call", () => {
    const { rerender } = render(<Harness />);
    expect(screen.getByRole("button", { name: "Delete" }).className).toContain("invisible");
    rerender(<Harness phase="call" />);
    expect(screen.queryByRole("button", { name: "Call" })).toBeNull();
    expect(screen.getByRole("button", { name: "Hang up" })).toBeTruthy();
  });
});
