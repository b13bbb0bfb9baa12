import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import * as api from "../../../../lib/api";
import { database, type Contact } from "../../../../lib/db";
import { useEmptyDatabase } from "../../../../lib/db/testing";
import { currentToast } from "../../../../ui/foundations/toastStore";
import type { WhatsappEntry } from "../../model/entries";
import { ContactCardBlock } from "./whatsappBlocks";

vi.mock("../../../../lib/api", async (original) => {
  const actual = await original<typeof import("../../../../lib/api")>();
  return { ...actual, createTeamContact: vi.fn() };
});
const createTeamContact = vi.mocked(api.createTeamContact);

useEmptyDatabase();
beforeEach(() => vi.clearAllMocks());

const entry = { content: { contacts: [{ name: { formatted_name: "Lena Ortiz" }, phones: [{ phone: "+1 555 010 0401" }] }] } } as unknown as WhatsappEntry;
const storedContacts = () => database.get<Contact>("contacts").query().fetch();

describe("a shared contact card", () => {
  it.each([
    ["no data", { success: true }],
    ["a record without an id", { success: true, data: { first_name: "Lena" } }],
  ])("stays unsaved and says so when the reply holds %s", async (_, reply) => {
    createTeamContact.mockResolvedValue(reply as never);
    render(<ContactCardBlock entry={entry} />);
    await userEvent.click(screen.getByRole("button", { name: "Save to contacts" }));
    await waitFor(() => expect(currentToast()?.message).toBe("No contact returned"));
    expect(screen.getByRole("button", { name: "Save to contacts" })).toBeEnabled();
    expect(await storedContacts()).toHaveLength(0);
  });

  it("reads Saved once the returned record is stored", async () => {
    createTeamContact.mockResolvedValue({ success: true, data: { id: "ct_lena", team_id: "t", first_name: "Lena", last_name: "Ortiz", phone_e164: "+15550100401" } } as never);
    render(<ContactCardBlock entry={entry} />);
    await userEvent.click(screen.getByRole("button", { name: "Save to contacts" }));
    await screen.findByRole("button", { name: "Saved" });
    expect(createTeamContact).toHaveBeenCalledWith({ first_name: "Lena", last_name: "Ortiz", phone_e164: "+15550100401" });
    expect((await storedContacts()).map((c) => c.serverId)).toEqual(["ct_lena"]);
  });
});
