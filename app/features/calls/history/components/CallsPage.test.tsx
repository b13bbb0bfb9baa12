// What the page says when there is nothing to list; its rows, pills and
// panel are tested in Chromium (tests/e2e/calls-history), where the list lays out.
import { describe, expect, it } from "vitest";
import { fireEvent, render, screen } from "@testing-library/react";
import { useEmptyDatabase } from "../../../../lib/db/testing";
import { CallsPage } from "./CallsPage";

useEmptyDatabase();

describe("calls page without calls", () => {
  it("says there are no calls yet, and that nothing matched once filtered", async () => {
    render(<CallsPage />);
    expect(await screen.findByText("No calls yet.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Missed" }));
    expect(await screen.findByText("No calls matched.")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Missed" }).getAttribute("aria-pressed")).toBe("true");
  });
});
