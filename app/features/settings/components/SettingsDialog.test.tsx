import { act, fireEvent, render, screen } from "@testing-library/react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { settingsDialogStore } from "../../../lib/settings";
import { SettingsListRow } from "../../../ui/settings";
import { SettingsDialog } from "./SettingsDialog";

beforeEach(() => {
  settingsDialogStore.setState({ open: false, route: { tab: "account", trail: [], dialog: null }, onList: true });
});

describe("the settings dialog's content", () => {
  it("reads 'Coming soon' for a tab whose condition fails (roles without the right to manage members)", async () => {
    render(<SettingsDialog />);
    act(() => settingsDialogStore.getState().openAt("roles"));
    expect(await screen.findByText("Coming soon")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Roles" })).toBeNull();
    expect(screen.queryByRole("button", { name: "Member groups" })).toBeNull();
  });

  it("shows a built tab's screen, and names a tab that is not built", async () => {
    render(<SettingsDialog screens={{ snippets: <p>the snippets screen</p> }} />);
    act(() => settingsDialogStore.getState().openAt("snippets"));
    expect(await screen.findByText("the snippets screen")).toBeInTheDocument();
    fireEvent.click(screen.getByRole("button", { name: "Sessions" }));
    expect(await screen.findByRole("heading", { name: "Sessions" })).toBeInTheDocument();
    expect(screen.getByText("Not built yet")).toBeInTheDocument();
  });

  it("re-mounts the content with the drill transition of the move", async () => {
    render(<SettingsDialog />);
    act(() => settingsDialogStore.getState().openAt("sessions"));
    await screen.findByRole("heading", { name: "Sessions" });
    act(() => settingsDialogStore.getState().navigate.show("account"));
    const content = document.querySelector('[data-route="account"]')!;
    expect(content.className).toContain("settings-drill-back");
    act(() => settingsDialogStore.getState().navigate.show("numbers"));
    expect(document.querySelector('[data-route="numbers"]')!.className).toContain("settings-drill-in");
  });

  it("closes a route dialog by clearing the route's dialog", async () => {
    render(<SettingsDialog />);
    act(() => settingsDialogStore.getState().openAt("team", "invite-teammate"));
    const dialog = await screen.findByRole("dialog", { name: "Invite teammates" });
    fireEvent.click(dialog.querySelector('button[aria-label="Close"]')!);
    expect(settingsDialogStore.getState().route.dialog).toBeNull();
  });
});

describe("a clickable list row", () => {
  it.each(["Enter", " "])("answers %j", (key) => {
    const onClick = vi.fn();
    render(
      <SettingsListRow columnTemplate="1fr" onClick={onClick} label="Main line">
        <span>Main line</span>
      </SettingsListRow>,
    );
    fireEvent.keyDown(screen.getByRole("row", { name: "Main line" }), { key });
    expect(onClick).toHaveBeenCalledTimes(1);
  });
});
