import { fireEvent, render, screen } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";

vi.mock("../../../lib/api", async (original) => ({ ...(await original<object>()), refileSenderId: vi.fn(), createSenderId: vi.fn() }));

import type { SenderIdRow } from "../../../lib/texting";
import { SenderIdDialog } from "./SenderIdDialog";

const REFUSED: SenderIdRow = { id: "sid_1", name: "QUILLGO", isoCountry: "SG", useCase: "Deliveries", sampleMessage: "Your parcel is out.", status: "rejected", reason: "Too close to a brand name.", createdAt: "2026-01-01T00:00:00Z" };

describe("the register and refile dialog", () => {
  it("keeps what the user typed whatever re-renders it: a failed or late countries read, a re-synced row", () => {
    const view = (countries: string[], refiling: SenderIdRow) => <SenderIdDialog open refiling={refiling} countries={countries} onClose={() => {}} />;
    const { rerender } = render(view([], REFUSED));
    const name = screen.getByRole("textbox", { name: "Sender ID" });
    expect((name as HTMLInputElement).value).toBe("QUILLGO");
    fireEvent.change(name, { target: { value: "QUILLSHOP" } });
    fireEvent.change(screen.getByRole("textbox", { name: "What you'll use it for" }), { target: { value: "Order updates" } });
    // Each render of a failed read hands a fresh empty list; then the list arrives; then the row syncs again.
    rerender(view([], REFUSED));
    rerender(view(["SG", "FR"], REFUSED));
    rerender(view(["SG", "FR"], { ...REFUSED }));
    expect((screen.getByRole("textbox", { name: "Sender ID" }) as HTMLInputElement).value).toBe("QUILLSHOP");
    expect((screen.getByRole("textbox", { name: "What you'll use it for" }) as HTMLInputElement).value).toBe("Order updates");
  });

  it("a new registration starts in the first country once the countries arrive", () => {
    const view = (countries: string[]) => <SenderIdDialog open refiling={null} countries={countries} onClose={() => {}} />;
    const { rerender } = render(view([]));
    fireEvent.change(screen.getByRole("textbox", { name: "Sender ID" }), { target: { value: "HARBOUR" } });
    rerender(view(["FR", "SG"]));
    expect((screen.getByRole("textbox", { name: "Sender ID" }) as HTMLInputElement).value).toBe("HARBOUR");
    expect(screen.getByRole("button", { name: /^Country / }).textContent).toContain("France");
  });
});
