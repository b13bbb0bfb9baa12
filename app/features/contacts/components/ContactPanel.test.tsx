import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import * as api from "../../../lib/api";
import { ApiError } from "../../../lib/api";
import { syncContactNotesFromAPI, syncContactsFromAPI, syncTeamUsersFromSync } from "../../../lib/db";
import { currentUserStore } from "../../../lib/stores/current-user-store";
import { currentToast } from "../../../ui/foundations/toastStore";
import { closePanel } from "../frame";
import { openContact, openNewContact } from "../openers";
import { PanelOutlet, reply, serviceContact, useEmptyContacts, withQueries } from "./testing";

vi.mock("../../../lib/api", async (original) => {
  const actual = await original<typeof import("../../../lib/api")>();
  return { ...actual, updateTeamContact: vi.fn(), createTeamContact: vi.fn(), deleteContactNote: vi.fn(), createContactNote: vi.fn() };
});
const updateTeamContact = vi.mocked(api.updateTeamContact);
const createTeamContact = vi.mocked(api.createTeamContact);
const deleteContactNote = vi.mocked(api.deleteContactNote);

useEmptyContacts();

const ada = serviceContact("a", "Ada", "Lovell", "+14155550132", { email: "ada@x.test" });
const failure = () => new ApiError({ method: "PUT", url: "/x" }, { url: "/x", status: 400, statusText: "", body: null }, "");

beforeEach(async () => {
  vi.clearAllMocks();
  closePanel();
  currentUserStore.getState().setUserId("me");
  updateTeamContact.mockImplementation(((_id: string, body: Record<string, unknown>) => reply({ ...ada, ...body })) as never);
  await syncContactsFromAPI([ada]);
});

const panel = () => within(screen.getByTestId("side-panel"));
async function openAda() {
  render(withQueries(<PanelOutlet />));
  openContact("a");
  await screen.findByText("Ada Lovell");
}

describe("the contact panel's fields", () => {
  it.each([
    ["a new value, trimmed", "  ada@new.test ", [{ email: "ada@new.test" }]],
    ["the same value", "ada@x.test", []],
    ["nothing, which clears it", "   ", [{ email: null }]],
  ])("saves %s with one PUT of that field", async (_, typed, bodies) => {
    const user = userEvent.setup();
    await openAda();
    await user.click(panel().getByRole("button", { name: /^Email:/ }));
    const input = panel().getByRole("textbox", { name: "Email" });
    await user.clear(input);
    if (typed.trim() || typed) await user.type(input, typed);
    await user.keyboard("{Enter}");
    await waitFor(() => expect(panel().queryByRole("textbox", { name: "Email" })).toBeNull());
    expect(updateTeamContact.mock.calls.map((c) => c[1])).toEqual(bodies);
  });

  it("stays open when the save fails, and Escape leaves it unchanged", async () => {
    updateTeamContact.mockImplementation(() => Promise.reject(failure()) as never);
    const user = userEvent.setup();
    await openAda();
    await user.click(panel().getByRole("button", { name: /^Website:/ }));
    await user.type(panel().getByRole("textbox", { name: "Website" }), "https://ada.test{Enter}");
    await waitFor(() => expect(currentToast()?.message).toBe("Couldn't save contact"));
    expect(panel().getByRole("textbox", { name: "Website" })).toBeInTheDocument();
    await user.keyboard("{Escape}");
    expect(panel().queryByRole("textbox", { name: "Website" })).toBeNull();
    expect(panel().getByText("Add website")).toBeInTheDocument();
  });

  it.each([
    ["a national number, read in the user's region", "(415) 555-0199", { phone_e164: "+14155550199" }],
    ["an international one", "+44 20 7946 0958", { phone_e164: "+442079460958" }],
  ])("stores %s as E.164", async (_, typed, body) => {
    const user = userEvent.setup();
    await openAda();
    await user.click(panel().getByRole("button", { name: /^Phone:/ }));
    const input = panel().getByRole("textbox", { name: "Phone" });
    await user.clear(input);
    await user.type(input, `${typed}{Enter}`);
    await waitFor(() => expect(updateTeamContact).toHaveBeenCalledWith("a", body));
  });

  it("refuses text that is not a valid number, and an empty phone", async () => {
    const user = userEvent.setup();
    await openAda();
    await user.click(panel().getByRole("button", { name: /^Phone:/ }));
    const input = panel().getByRole("textbox", { name: "Phone" });
    await user.clear(input);
    expect(panel().getByRole("button", { name: "Save" })).toBeDisabled();
    await user.type(input, "12{Enter}");
    expect(panel().getByText("Enter a valid phone number")).toBeInTheDocument();
    expect(panel().getByRole("button", { name: "Save" })).toBeDisabled();
    expect(updateTeamContact).not.toHaveBeenCalled();
  });

  it("sends only the address parts that changed", async () => {
    const user = userEvent.setup();
    await openAda();
    await user.click(panel().getByRole("button", { name: "See more" }));
    await user.click(panel().getByRole("button", { name: /^Address:/ }));
    await user.type(panel().getByRole("textbox", { name: "City" }), " London ");
    await user.type(panel().getByRole("textbox", { name: "Country" }), "UK");
    await user.click(panel().getByRole("button", { name: "Save address" }));
    await waitFor(() => expect(updateTeamContact).toHaveBeenCalledWith("a", { address_city: "London", address_country: "UK" }));
  });
});

describe("the new-contact panel", () => {
  it.each([
    ["Cher", { first_name: "Cher", last_name: "" }],
    ["  Ada   King   Lovell ", { first_name: "Ada", last_name: "King Lovell" }],
  ])("splits %j and opens the new contact once saved", async (name, split) => {
    createTeamContact.mockImplementation(((body: Record<string, unknown>) => reply({ id: "new1", team_id: "t1", created_by_user_id: "me", ...body })) as never);
    const user = userEvent.setup();
    render(withQueries(<PanelOutlet />));
    openNewContact();
    const save = await screen.findByRole("button", { name: "Save contact" });
    await user.type(panel().getByRole("textbox", { name: "Name" }), name);
    expect(save).toBeDisabled();
    await user.type(panel().getByRole("textbox", { name: "Phone number" }), "415 555 0111");
    await user.click(save);
    await waitFor(() => expect(currentToast()?.message).toBe("Contact added"));
    expect(createTeamContact).toHaveBeenCalledWith({ ...split, phone_e164: "+14155550111" });
    await waitFor(() => expect(panel().getByRole("region", { name: "Contact" })).toBeInTheDocument());
  });

  it("keeps Save contact off for a number that is not valid", async () => {
    const user = userEvent.setup();
    render(withQueries(<PanelOutlet />));
    openNewContact();
    await user.type(await screen.findByRole("textbox", { name: "Name" }), "Bo");
    await user.type(panel().getByRole("textbox", { name: "Phone number" }), "5550");
    expect(panel().getByText("Enter a valid phone number")).toBeInTheDocument();
    expect(panel().getByRole("button", { name: "Save contact" })).toBeDisabled();
  });
});

describe("notes", () => {
  beforeEach(async () => {
    await syncTeamUsersFromSync([
      { id: "tu1", team_id: "t1", user_id: "me", email: "me@x.test", name: "Me Myself", role: "owner" },
      { id: "tu2", team_id: "t1", user_id: "sam", email: "sam@x.test", name: "Sam Teammate", role: "member" },
    ]);
    await syncContactNotesFromAPI([
      { id: "n1", contact_id: "a", team_id: "t1", author_user_id: "sam", title: "From Sam", body: "Call mornings", created_at: "2025-01-01T00:00:00Z" },
      { id: "n2", contact_id: "a", team_id: "t1", author_user_id: "me", title: null, body: "Sent prices", created_at: "2025-01-02T00:00:00Z" },
    ]);
  });

  it("gives only the viewer's own notes their options, and deletes one only after confirming", async () => {
    deleteContactNote.mockImplementation(() => reply(null) as never);
    const user = userEvent.setup();
    await openAda();
    await screen.findByText("Sent prices");
    expect(panel().getAllByRole("button", { name: "Note options" })).toHaveLength(1);
    expect(panel().queryByRole("button", { name: /Edit note From Sam/ })).toBeNull();
    await user.click(panel().getByRole("button", { name: "Note options" }));
    await user.click(await screen.findByRole("menuitem", { name: "Delete" }));
    expect(deleteContactNote).not.toHaveBeenCalled();
    const dialog = await screen.findByRole("dialog");
    await user.click(within(dialog).getByRole("button", { name: "Delete note" }));
    await waitFor(() => expect(deleteContactNote).toHaveBeenCalledWith("a", "n2"));
    await waitFor(() => expect(screen.queryByText("Sent prices")).toBeNull());
  });
});
