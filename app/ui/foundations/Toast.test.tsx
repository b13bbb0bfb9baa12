import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Toast } from "./Toast";
import { toast } from "./toast";
import { currentToast, dismissToast, error, success, toastResult } from "./toastStore";

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  const shown = currentToast();
  if (shown) act(() => dismissToast(shown.id));
  cleanup();
  vi.useRealTimers();
});

const advance = (ms: number) => act(() => vi.advanceTimersByTime(ms));

describe("toast host", () => {
  it("shows the replacement at once and keeps it a full 3000 ms", () => {
    render(<Toast />);
    act(() => void error("First failed"));
    expect(screen.getByRole("alert")).toHaveTextContent("First failed");
    advance(1000);
    act(() => void error("Second failed"));
    expect(screen.getAllByRole("alert")).toHaveLength(1);
    expect(screen.getByRole("alert")).toHaveTextContent("Second failed");
    advance(2999);
    expect(screen.getByRole("alert")).toHaveTextContent("Second failed");
    advance(1);
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("marks the tones and gives each toast a new id", () => {
    render(<Toast />);
    let first = 0;
    act(() => void (first = success("Saved").id));
    expect(screen.getByRole("status")).toHaveAttribute("data-tone", "success");
    act(() => void error("Nope"));
    expect(screen.getByRole("alert")).toHaveAttribute("data-tone", "error");
    expect(screen.queryByRole("status")).toBeNull();
    expect(currentToast()!.id).toBeGreaterThan(first);
  });

  it.each([
    [{ success: true }, true, "status", "Saved"],
    [{ success: false, error: "Name taken" }, false, "alert", "Name taken"],
  ])("toastResult(%j)", async (result, answer, role, text) => {
    render(<Toast />);
    let answered: boolean | undefined;
    await act(async () => {
      answered = await toastResult(Promise.resolve(result), "Saved");
    });
    expect(answered).toBe(answer);
    expect(screen.getByRole(role)).toHaveTextContent(text);
  });

  it("the sign-in toast falls back to a fixed text and sits over the form column", () => {
    render(<Toast />);
    act(() => toast.error());
    const alert = screen.getByRole("alert");
    expect(alert).toHaveTextContent("Something went wrong");
    expect(alert.parentElement!.className).toContain("md:w-[600px]");
  });
});
