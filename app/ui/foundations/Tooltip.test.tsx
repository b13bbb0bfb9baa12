import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Tooltip, TooltipProvider } from "./Tooltip";

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const hover = (el: Element) => {
  fireEvent.pointerEnter(el, { pointerType: "mouse" });
  fireEvent.mouseEnter(el);
  fireEvent.mouseMove(el);
};
const leave = (el: Element) => {
  fireEvent.pointerLeave(el, { pointerType: "mouse" });
  fireEvent.mouseLeave(el);
};
const advance = (ms: number) => act(() => vi.advanceTimersByTime(ms));

function Two() {
  return (
    <TooltipProvider>
      <Tooltip label="Search" shortcut="mod+k">
        <button type="button">one</button>
      </Tooltip>
      <Tooltip label="Call">
        <button type="button">two</button>
      </Tooltip>
      <Tooltip label="Now" delay="instant">
        <button type="button">three</button>
      </Tooltip>
    </TooltipProvider>
  );
}

describe("Tooltip", () => {
  it("opens after 150 ms on hover and shows the shortcut", () => {
    render(<Two />);
    hover(screen.getByText("one"));
    advance(140);
    expect(screen.queryByText("Search")).toBeNull();
    advance(20);
    expect(screen.getByText("Search")).toBeInTheDocument();
    expect(screen.getByText("Ctrl+K")).toBeInTheDocument();
  });

  it("opens at once with the instant delay", () => {
    render(<Two />);
    hover(screen.getByText("three"));
    advance(1);
    expect(screen.getByText("Now")).toBeInTheDocument();
  });

  it("opens without delay within 400 ms of another", () => {
    render(<Two />);
    hover(screen.getByText("one"));
    advance(200);
    leave(screen.getByText("one"));
    advance(100);
    hover(screen.getByText("two"));
    advance(1);
    expect(screen.getByText("Call")).toBeInTheDocument();
  });
});
