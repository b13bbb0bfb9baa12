import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { useState } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { useEmptyDatabase } from "../../lib/db/testing";
import { syncProfileFromAPIResponse } from "../../lib/profile/syncProfile";
import type { TeamSound } from "../../lib/sounds";

const api = vi.hoisted(() => ({ deleteTeamSound: vi.fn(), updateTeamSound: vi.fn(), createTeamSound: vi.fn() }));
vi.mock("../../lib/api", async (original) => ({ ...(await original<object>()), ...api }));

import { SoundPicker } from "./SoundPicker";

useEmptyDatabase();

const sounds: TeamSound[] = [
  { id: "snd_a", name: "Main greeting", url: "https://x/a.wav", duration: 12, saved: true, createdAt: 2 },
  { id: "snd_b", name: "Hold music", url: null, duration: 95, saved: true, createdAt: 1 },
];

function Harness({ initial = null as string | null, inherited = null as { title: string; meta?: string } | null, onSelect = vi.fn() }) {
  const [value, setValue] = useState<string | null>(initial);
  return (
    <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>
      <span data-testid="value">{value ?? "none"}</span>
      <SoundPicker
        sounds={sounds}
        value={value}
        inherited={inherited}
        onSelect={(id) => {
          onSelect(id);
          setValue(id);
        }}
        trigger={() => <button type="button">Open picker</button>}
      />
    </QueryClientProvider>
  );
}

const panel = () => screen.getByRole("dialog", { name: "Sounds" });

beforeEach(async () => {
  vi.clearAllMocks();
  await syncProfileFromAPIResponse({ is_admin: true, full_name: "Demo", email: "demo@x.test" });
});

describe("sound picker", () => {
  it("lists sounds with m:ss, previews only with a URL, and a chosen row selects its id", async () => {
    render(<Harness />);
    fireEvent.click(screen.getByText("Open picker"));
    expect(within(panel()).getByText("0:12")).toBeInTheDocument();
    expect(within(panel()).getByText("1:35")).toBeInTheDocument();
    expect(within(panel()).getAllByRole("button", { name: "Play preview" })).toHaveLength(1);
    // No value and no inherited choice: no first row.
    expect(within(panel()).queryByText("Unset")).toBeNull();
    fireEvent.click(within(panel()).getByRole("button", { name: "Hold music" }));
    expect(screen.getByTestId("value")).toHaveTextContent("snd_b");
    expect(screen.queryByRole("dialog", { name: "Sounds" })).toBeNull();
  });

  it("with a value, 'Unset' clears it; an inherited choice replaces that row and is selected without a value", () => {
    const { unmount } = render(<Harness initial="snd_a" />);
    fireEvent.click(screen.getByText("Open picker"));
    expect(within(panel()).getByText("Remove the current sound")).toBeInTheDocument();
    fireEvent.click(within(panel()).getByRole("button", { name: "Unset" }));
    expect(screen.getByTestId("value")).toHaveTextContent("none");
    unmount();

    render(<Harness inherited={{ title: "Team default", meta: "Main greeting" }} />);
    fireEvent.click(screen.getByText("Open picker"));
    const row = within(panel()).getByRole("button", { name: "Team default" }).closest("[role=option]")!;
    expect(row).toHaveAttribute("aria-selected", "true");
    // Searching hides the first row.
    fireEvent.change(within(panel()).getByPlaceholderText("Search sounds"), { target: { value: "hold" } });
    expect(within(panel()).queryByText("Team default")).toBeNull();
    expect(within(panel()).queryByText("Main greeting")).toBeNull();
  });

  it("a row in delete mode keeps the picker open; deleting the selected sound selects nothing", async () => {
    api.deleteTeamSound.mockResolvedValue({ success: true, data: { id: "snd_a" } });
    render(<Harness initial="snd_a" />);
    fireEvent.click(screen.getByText("Open picker"));
    fireEvent.click(await within(panel()).findByRole("button", { name: "Delete Main greeting" }, { timeout: 5000 }));
    expect(within(panel()).getByText("Delete “Main greeting”?")).toBeInTheDocument();
    // A press outside is ignored while a row is in a mode.
    fireEvent.pointerDown(document.body);
    expect(screen.getByRole("dialog", { name: "Sounds" })).toBeInTheDocument();
    fireEvent.click(within(panel()).getByRole("button", { name: "Delete" }));
    await waitFor(() => expect(screen.getByTestId("value")).toHaveTextContent("none"), { timeout: 5000 });
    expect(api.deleteTeamSound).toHaveBeenCalledWith("snd_a");
  });

  it("renaming to the same name or to blanks sends nothing", async () => {
    render(<Harness />);
    fireEvent.click(screen.getByText("Open picker"));
    fireEvent.click(await within(panel()).findByRole("button", { name: "Rename Main greeting" }, { timeout: 5000 }));
    const input = within(panel()).getByRole("textbox", { name: "Sound name" });
    expect(within(panel()).getByRole("button", { name: "Confirm rename" })).toBeEnabled();
    fireEvent.keyDown(input, { key: "Enter" });
    await waitFor(() => expect(within(panel()).queryByRole("textbox", { name: "Sound name" })).toBeNull(), { timeout: 5000 });
    fireEvent.click(within(panel()).getByRole("button", { name: "Rename Main greeting" }));
    fireEvent.change(within(panel()).getByRole("textbox", { name: "Sound name" }), { target: { value: "   " } });
    expect(within(panel()).getByRole("button", { name: "Confirm rename" })).toBeDisabled();
    fireEvent.keyDown(within(panel()).getByRole("textbox", { name: "Sound name" }), { key: "Escape" });
    expect(api.updateTeamSound).not.toHaveBeenCalled();
  });
});
