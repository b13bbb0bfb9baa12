import { afterEach, describe, expect, it, vi } from "vitest";
import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { useState } from "react";
import { callFilterConfiguration, useFilterState, type CallFilter, type FilterState } from "../../lib/calls";
import { RuleEditorChip } from "./RuleEditorChip";

afterEach(() => vi.useRealTimers());

let seen: FilterState | null = null;

function Harness({ initial, selected = true, dormantOpens = true, canPlayRecordings = true }: { initial?: CallFilter; selected?: boolean; dormantOpens?: boolean; canPlayRecordings?: boolean }) {
  const state = useFilterState(callFilterConfiguration({ canPlayRecordings }), initial);
  const [activated, setActivated] = useState(0);
  seen = state;
  return (
    <>
      <RuleEditorChip state={state} selected={selected} onActivate={() => setActivated((n) => n + 1)} dormantOpens={dormantOpens} people={[{ id: "u-2", name: "Bea Park", photoUrl: null }]} numbers={[]} />
      <output data-testid="activated">{activated}</output>
    </>
  );
}

const oneRule = (property: string, operator: string, value: string): CallFilter => ({ conjunction: "and", rules: [{ id: "rule-x", property, operator, value }] });

describe("rule editor chip", () => {
  it("commits typed seconds 250 ms after the last change", () => {
    vi.useFakeTimers();
    render(<Harness initial={oneRule("duration", "is_more_than", "")} />);
    fireEvent.click(screen.getByRole("button", { name: /Filter/ }));
    const input = screen.getByLabelText("Duration value");
    expect(input.getAttribute("inputmode")).toBe("numeric");
    fireEvent.change(input, { target: { value: "3" } });
    act(() => vi.advanceTimersByTime(200));
    fireEvent.change(input, { target: { value: "30" } });
    act(() => vi.advanceTimersByTime(249));
    expect(seen!.filter.rules[0]!.value).toBe("");
    act(() => vi.advanceTimersByTime(1));
    expect(seen!.filter.rules[0]!.value).toBe("30");
  });

  it.each([
    ["a dormant chip that may not open", false, false, 0],
    ["a dormant chip that may open", false, true, 1],
    ["a selected chip", true, false, 1],
  ])("%s", (_, selected, dormantOpens, popovers) => {
    render(<Harness initial={oneRule("status", "is", "missed")} selected={selected} dormantOpens={dormantOpens} />);
    const chip = screen.getByRole("button", { name: /Filter/ });
    expect(chip.dataset.chip).toBe(selected ? "selected" : "dormant");
    fireEvent.click(chip);
    expect(screen.getByTestId("activated").textContent).toBe("1");
    expect(screen.queryAllByLabelText("Filter rules")).toHaveLength(popovers);
  });

  it("adds a rule with its property menu open, offers only permitted properties, and clears", async () => {
    render(<Harness canPlayRecordings={false} />);
    const chip = screen.getByRole("button", { name: /Filter/ });
    expect(chip.dataset.chip).toBe("selected");
    fireEvent.click(chip);
    expect(screen.queryByText("Clear all filters")).toBeNull();
    fireEvent.click(screen.getByText("Add filter rule"));
    const properties = await screen.findByLabelText("Filter property", { selector: "[role=dialog]" }, { timeout: 10_000 });
    const labels = [...properties.querySelectorAll("[role=option]")].map((o) => o.textContent);
    expect(labels).toEqual(["Date", "Direction", "Status", "Answered by", "Number", "Duration"]);
    expect(properties.querySelector("input")?.getAttribute("placeholder")).toBe("Filter by...");
    await act(async () => {});
    fireEvent.click(await within(properties).findByText("Answered by"));
    await waitFor(() => expect(seen!.filter.rules[0]).toMatchObject({ property: "answered_by", operator: "is_any_of", value: "" }));
    expect((await screen.findByLabelText("Answered by value")).textContent).toBe("Select…");
    fireEvent.click(screen.getByText("Clear all filters"));
    expect(seen!.filter.rules).toEqual([]);
  });
});
