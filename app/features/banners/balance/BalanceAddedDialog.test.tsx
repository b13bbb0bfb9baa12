import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { createMemoryRouter, RouterProvider } from "react-router";
import { afterEach, describe, expect, it } from "vitest";
import { BalanceAddedDialog } from "./BalanceAddedDialog";
import { markTopUpStarted, TOP_UP_MARK_KEY } from "./balanceAdded";

afterEach(() => window.sessionStorage.clear());

function renderAt(url: string) {
  const router = createMemoryRouter([{ path: "/", element: <BalanceAddedDialog /> }], { initialEntries: ["/other", url], initialIndex: 1 });
  render(<RouterProvider router={router} />);
  return router;
}

const TEXT = "$12.50 has been added to your balance. It covers call minutes and AI receptionist usage.";

describe("Balance added", () => {
  it("shows for a top-up this tab started, and Done drops the keys without a new history entry", async () => {
    markTopUpStarted(12.5);
    const router = renderAt("/?tab=calls&balance_added=12.50&checkout=cs_1");
    expect(await screen.findByText(TEXT)).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Done" }));
    await waitFor(() => expect(router.state.location.search).toBe("?tab=calls"));
    expect(router.state.historyAction).toBe("REPLACE");
    expect(window.sessionStorage.getItem(TOP_UP_MARK_KEY)).toBeNull();
    await waitFor(() => expect(screen.queryByText(TEXT)).toBeNull());
  });

  it.each([
    ["a crafted link with no top-up started", null, "/?balance_added=1000.00&checkout=cs_x"],
    ["a link for another amount", 25, "/?balance_added=1000.00&checkout=cs_x"],
    ["an amount without its cents", 12.5, "/?balance_added=12.5&checkout=cs_x"],
  ])("%s shows nothing and loses its keys", async (_name, started, url) => {
    if (started !== null) markTopUpStarted(started);
    const router = renderAt(url);
    await waitFor(() => expect(router.state.location.search).toBe(""));
    expect(router.state.historyAction).toBe("REPLACE");
    await act(async () => {});
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(screen.queryByText(/has been added/)).toBeNull();
  });
});
