import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import * as api from "../../../lib/api";
import { syncContactsFromAPI, syncPhoneNumberDetailsFromAPI } from "../../../lib/db";
import { Menu } from "../../../ui/foundations/Menu";
import { currentToast } from "../../../ui/foundations/toastStore";
import { reply, serviceContact, useEmptyContacts } from "../components/testing";
import { connectCalling } from "../frame";
import { useContactMenu, type ContactMenuOptions } from "./useContactMenu";

vi.mock("../../../lib/api", async (original) => {
  const actual = await original<typeof import("../../../lib/api")>();
  return { ...actual, deleteTeamContact: vi.fn() };
});
const deleteTeamContact = vi.mocked(api.deleteTeamContact);

useEmptyContacts();

function Harness(props: ContactMenuOptions) {
  const { items, dialog } = useContactMenu(props);
  return (
    <>
      <Menu open trigger={<button>Menu</button>}>{items}</Menu>
      {dialog}
    </>
  );
}

const line = (id: string, phone: string) => ({ id, team_id: "t1", phone_number: phone, name: id, emoji: "" });

beforeEach(async () => {
  vi.clearAllMocks();
  await syncContactsFromAPI([serviceContact("a", "Ada", "Lovell", "+15550100201")]);
});

describe("useContactMenu", () => {
  it.each([
    ["one number, saved", [line("pn1", "+15550100100")], true, ["Call · Not built yet", "Contact", "Delete contact"]],
    ["two numbers, not saved", [line("pn1", "+15550100100"), line("pn2", "+15550100110")], false, ["Call · Not built yet", "Call with", "Save contact"]],
  ])("with %s", async (_, lines, isSaved, labels) => {
    await syncPhoneNumberDetailsFromAPI(lines);
    render(<Harness phoneE164="+15550100201" isSaved={isSaved} fromPhoneNumberId="pn1" />);
    await waitFor(() => expect(screen.getAllByRole("menuitem").map((m) => m.textContent)).toEqual(labels));
  });

  it("places the call through the connected dialer, from the menu's line or the one chosen", async () => {
    const call = vi.fn();
    connectCalling(call);
    try {
      await syncPhoneNumberDetailsFromAPI([line("pn1", "+15550100100"), line("pn2", "+15550100110")]);
      const user = userEvent.setup();
      render(<Harness phoneE164="+15550100201" isSaved fromPhoneNumberId="pn1" />);
      await user.click(await screen.findByRole("menuitem", { name: "Call" }));
      expect(call).toHaveBeenCalledWith("+15550100201", { fromPhoneNumberId: "pn1", float: true });
    } finally {
      connectCalling(null);
    }
  });

  it("deletes the contact of the number after the confirmation", async () => {
    deleteTeamContact.mockImplementation(() => reply(null) as never);
    const user = userEvent.setup();
    render(<Harness phoneE164="+15550100201" isSaved fromPhoneNumberId={null} dialable={false} />);
    await user.click(await screen.findByRole("menuitem", { name: "Delete contact" }));
    const dialog = await screen.findByRole("dialog", { name: "Delete contact" });
    expect(dialog).toHaveTextContent("Ada Lovell will be removed for everyone on the team.");
    expect(within(dialog).getByText("Ada Lovell").tagName).toBe("STRONG");
    await user.click(within(dialog).getByRole("button", { name: "Delete contact" }));
    await waitFor(() => expect(currentToast()?.message).toBe("Contact deleted"));
    expect(deleteTeamContact).toHaveBeenCalledWith("a");
  });
});
