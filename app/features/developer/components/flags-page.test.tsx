import { act, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it } from "vitest";
import { FLAG_NAMES, runtimeConfigStore } from "../../../lib/flags";
import { DeveloperFlagsPage } from "./flags-page";

beforeEach(() => {
  localStorage.clear();
  runtimeConfigStore.getState().reset();
});

function row(flag: string) {
  return screen.getByRole("rowheader", { name: flag }).closest("tr") as HTMLElement;
}

function serverCell(flag: string) {
  return within(row(flag)).getAllByRole("cell")[0]!;
}

describe("developer flags page", () => {
  it("lists every flag by name with its heading, description and count", () => {
    render(<DeveloperFlagsPage />);
    expect(within(screen.getByRole("navigation", { name: "Breadcrumb" })).getByText("Developer [internal]")).toBeInTheDocument();
    expect(screen.getByText("Feature flags, overridden on this device only.")).toBeInTheDocument();
    expect(screen.getAllByRole("columnheader").map((cell) => cell.textContent)).toEqual(["Flag", "Server", "Override"]);
    const names = screen.getAllByRole("rowheader").map((cell) => cell.textContent);
    expect(names).toEqual([...FLAG_NAMES].sort());
    expect(screen.getByText("65 of 65 flags")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Reset" })).toBeDisabled();
  });

  it("filters by name, ignoring case", async () => {
    render(<DeveloperFlagsPage />);
    await userEvent.type(screen.getByRole("searchbox", { name: "Search flags" }), "DESK");
    expect(screen.getAllByRole("rowheader").map((cell) => cell.textContent)).toEqual([
      "enable_desk_phone_ring_targets",
      "enable_desk_phones",
      "enable_desktop_ring_toast",
    ]);
    expect(screen.getByText("3 of 65 flags")).toBeInTheDocument();
  });

  it("shows the server value once a configuration has loaded, struck through while overridden", async () => {
    render(<DeveloperFlagsPage />);
    expect(serverCell("enable_ask")).toHaveTextContent("—");

    await userEvent.selectOptions(screen.getByRole("combobox", { name: "enable_ask override" }), "True");
    act(() => runtimeConfigStore.getState().setConfig({ enable_ask: false, enable_inbox: true }));
    expect(await screen.findByText("true")).toBeInTheDocument();
    expect(serverCell("enable_inbox").querySelector("s")).toBeNull();
    expect(serverCell("enable_ask").querySelector("s")).toHaveTextContent("false");
  });

  it("sets, removes and resets overrides on this device", async () => {
    render(<DeveloperFlagsPage />);
    const ask = screen.getByRole("combobox", { name: "enable_ask override" });
    await userEvent.selectOptions(ask, "True");
    await userEvent.selectOptions(screen.getByRole("combobox", { name: "enable_inbox override" }), "False");
    expect(runtimeConfigStore.getState().overrides).toEqual({ enable_ask: true, enable_inbox: false });
    expect(ask).toHaveValue("true");

    await userEvent.selectOptions(ask, "Default");
    expect(runtimeConfigStore.getState().overrides).toEqual({ enable_inbox: false });

    await userEvent.click(screen.getByRole("button", { name: "Reset (1)" }));
    expect(runtimeConfigStore.getState().overrides).toEqual({});
    expect(screen.getByRole("button", { name: "Reset" })).toBeDisabled();
  });
});
