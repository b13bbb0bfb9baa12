import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const refuse = vi.fn();
vi.mock("../../../lib/api", async (original) => ({ ...(await original<object>()), deleteSenderId: (...args: unknown[]) => refuse(...args) }));
vi.mock("../../../lib/texting", async (original) => ({
  ...(await original<object>()),
  useSenderIds: () => ROWS,
  useSenderIdCountries: () => ({ countries: ["AU"], isLoading: false }),
}));
// The tab is shown: the flag and the right to manage numbers are not under test here.
vi.mock("../../settings/hooks/useVisibleTabs", async (original) => ({ ...(await original<object>()), useTabConditions: () => () => true }));

import { ApiError } from "../../../lib/api/errors";
import { settingsDialogStore } from "../../../lib/settings";
import type { SenderIdRow } from "../../../lib/texting";
import { currentToast } from "../../../ui/foundations/toastStore";
import { SettingsDialog } from "../../settings/components/SettingsDialog";
import { SenderIdsTab } from "./SenderIdsTab";

const ROWS: SenderIdRow[] = [{ id: "sid_co", name: "QUILLCO", isoCountry: "AU", useCase: "Deliveries", sampleMessage: "Your parcel is out.", status: "approved", reason: null, createdAt: "2026-01-01T00:00:00Z" }];
const IN_USE = "QUILLCO is still in use on Melbourne. Take it off that number first.";

beforeEach(() => {
  settingsDialogStore.setState({ open: false, route: { tab: "account", trail: [], dialog: null }, onList: true });
  refuse.mockReset();
});
afterEach(cleanup);

describe("deleting a sender ID", () => {
  it("a refusal shows the service's reason and leaves the user on the list, settings open", async () => {
    refuse.mockImplementation(() => Promise.reject(new ApiError({ method: "DELETE", url: "/teams/sender-ids/sid_co" }, { url: "/teams/sender-ids/sid_co", status: 400, statusText: "Bad Request", body: { success: false, message: IN_USE } }, IN_USE)));
    render(<SettingsDialog screens={{ "sender-ids": <SenderIdsTab /> }} />);
    act(() => settingsDialogStore.getState().openAt("sender-ids"));
    const actions = await screen.findByRole("button", { name: "Sender ID actions" });
    fireEvent.click(actions);
    fireEvent.click(await screen.findByRole("menuitem", { name: "Delete" }));
    const confirm = await screen.findByRole("dialog", { name: "Delete QUILLCO?" });
    fireEvent.click(within(confirm).getByRole("button", { name: "Delete" }));
    await waitFor(() => expect(currentToast()?.message).toBe(IN_USE));
    expect(refuse).toHaveBeenCalledWith("sid_co");
    await waitFor(() => expect(screen.queryByRole("dialog", { name: "Delete QUILLCO?" })).toBeNull());
    expect(settingsDialogStore.getState().open).toBe(true);
    expect(screen.getByRole("dialog", { name: "Settings" })).toBeInTheDocument();
    expect(screen.getByRole("row", { name: "QUILLCO" })).toBeInTheDocument();
  });
});
