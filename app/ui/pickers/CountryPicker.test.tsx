import { cleanup, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it } from "vitest";
import { CountryPicker } from "./CountryPicker";

afterEach(cleanup);

describe("CountryPicker", () => {
  it("opens its list when the box takes the focus and closes it when the focus moves on", async () => {
    const user = userEvent.setup();
    render(
      <>
        <CountryPicker value="US" onChange={() => {}} placeholder="Country" />
        <button>Next</button>
      </>,
    );
    await user.click(screen.getByRole("combobox", { name: "Country" }));
    expect(screen.getByRole("listbox")).toBeInTheDocument();
    await user.tab();
    expect(screen.getByRole("button", { name: "Next" })).toHaveFocus();
    expect(screen.queryByRole("listbox")).toBeNull();
    expect(screen.getByRole("combobox", { name: "Country" })).toHaveAttribute("aria-expanded", "false");
  });
});
