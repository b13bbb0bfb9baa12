import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import * as api from "../../../lib/api";
import { ApiError } from "../../../lib/api";
import { syncContactsFromAPI } from "../../../lib/db";
import { currentToast } from "../../../ui/foundations/toastStore";
import { closePanel } from "../frame";
import { ContactsPage } from "./ContactsPage";
import { giveElementsASize, PanelOutlet, reply, serviceContact, useEmptyContacts, withQueries } from "./testing";

vi.mock("../../../lib/api", async (original) => {
  const actual = await original<typeof import("../../../lib/api")>();
  return { ...actual, listTeamContacts: vi.fn(), deleteTeamContacts: vi.fn() };
});
const listTeamContacts = vi.mocked(api.listTeamContacts);
const deleteTeamContacts = vi.mocked(api.deleteTeamContacts);

useEmptyContacts();
giveElementsASize();

const people = [
  serviceContact("c", "Grace", "Holloway", "+15550100203", { company: "Navy" }),
  serviceContact("a", "Ada", "Lovell", "+15550100201"),
  serviceContact("b", "Alan", "Tolland", "+15550100202"),
];

beforeEach(() => {
  vi.clearAllMocks();
  closePanel();
  listTeamContacts.mockImplementation(() => reply({ contacts: [], next_anchor: null }) as never);
});

const names = () => [...document.querySelectorAll('[data-testid="contact-list"] [data-name]')].map((el) => el.textContent);
const render$ = () =>
  render(
    withQueries(
      <>
        <ContactsPage />
        <PanelOutlet />
      </>,
    ),
  );

function serviceError(status: number, detail?: string) {
  return new ApiError({ method: "POST", url: "/x" }, { url: "/x", status, statusText: "", body: detail ? { errors: [{ detail }] } : null }, "");
}

describe("the Contacts page", () => {
  it("reads every page of the service's list, following its anchors, and shows the local rows sorted", async () => {
    listTeamContacts.mockImplementation(((_length: unknown, anchor: unknown) =>
      reply(anchor === undefined ? { contacts: people.slice(0, 2), next_anchor: "p2" } : { contacts: people.slice(2), next_anchor: null })) as never);
    render$();
    await waitFor(() => expect(names()).toEqual(["Ada Lovell", "Alan Tolland", "Grace Holloway"]));
    expect(listTeamContacts.mock.calls).toEqual([[undefined, undefined], [undefined, "p2"]]);
  });

  it("stays quiet and keeps the local list when the refresh fails", async () => {
    await syncContactsFromAPI(people);
    listTeamContacts.mockImplementation(() => Promise.reject(serviceError(500, "down")) as never);
    render$();
    await waitFor(() => expect(names()).toHaveLength(3));
    await waitFor(() => expect(listTeamContacts).toHaveBeenCalled());
    expect(currentToast()?.message).not.toBe("down");
  });

  it.each([
    ["", "No contacts yet", "Add someone, or import a CSV."],
    ["zz", "No contacts match “zz”", "Searched names, companies, emails and numbers."],
  ])("with the search %j says %j", async (search, title, hint) => {
    if (search) await syncContactsFromAPI(people);
    render$();
    if (search) await userEvent.type(screen.getByRole("textbox", { name: "Search" }), search);
    expect(await screen.findByText(title)).toBeInTheDocument();
    expect(screen.getByText(hint)).toBeInTheDocument();
  });

  it("opens a row's panel and highlights it; once a row is ticked a click ticks instead", async () => {
    await syncContactsFromAPI(people);
    const user = userEvent.setup();
    render$();
    await user.click(await screen.findByRole("button", { name: "Ada Lovell" }));
    expect(within(screen.getByTestId("side-panel")).getByText("Ada Lovell")).toBeInTheDocument();
    expect(document.querySelector('[data-contact-id="a"] [data-active]')).not.toBeNull();

    closePanel();
    const boxes = screen.getAllByRole("checkbox", { name: "Select contact" });
    await user.click(boxes[0]!);
    await user.click(screen.getByRole("button", { name: /^Grace Holloway/ }));
    expect(screen.queryByTestId("side-panel")).toBeNull();
    expect(screen.getAllByRole("checkbox", { name: "Select contact" }).map((b) => b.getAttribute("aria-checked"))).toEqual(["true", "false", "true"]);
    expect(screen.getByText("2 selected")).toBeInTheDocument();
  });

  it.each([
    ["the service's count", { deleted: 7 }, "7 contacts deleted"],
    ["the ids sent when the reply has no count", {}, "2 contacts deleted"],
  ])("reports a bulk delete with %s", async (_, data, toast) => {
    await syncContactsFromAPI(people);
    deleteTeamContacts.mockImplementation(() => reply(data) as never);
    const user = userEvent.setup();
    render$();
    const boxes = await screen.findAllByRole("checkbox", { name: "Select contact" });
    await user.click(boxes[0]!);
    await user.click(boxes[1]!);
    await user.click(screen.getByRole("button", { name: "Delete" }));
    const dialog = await screen.findByRole("dialog");
    expect(dialog).toHaveTextContent("2 contacts will be removed for everyone on the team.");
    expect(within(dialog).getByText("2 contacts").tagName).toBe("STRONG");
    await user.click(within(dialog).getByRole("button", { name: "Delete 2 contacts" }));
    await waitFor(() => expect(currentToast()?.message).toBe(toast));
    expect(deleteTeamContacts).toHaveBeenCalledWith({ ids: ["a", "b"] });
    await waitFor(() => expect(names()).toEqual(["Grace Holloway"]));
    expect(screen.queryByText(/selected$/)).toBeNull();
  });

  it("keeps the dialog and the rows when a bulk delete fails", async () => {
    await syncContactsFromAPI(people);
    deleteTeamContacts.mockImplementation(() => Promise.reject(serviceError(400)) as never);
    const user = userEvent.setup();
    render$();
    await user.click((await screen.findAllByRole("checkbox", { name: "Select contact" }))[0]!);
    await user.click(screen.getByRole("button", { name: "Delete" }));
    await user.click(await screen.findByRole("button", { name: "Delete 1 contact" }));
    await waitFor(() => expect(currentToast()?.message).toBe("Couldn't delete contacts"));
    expect(screen.getByRole("dialog")).toBeInTheDocument();
    expect(names()).toHaveLength(3);
  });

  it("closes an open contact's panel once the contact is gone", async () => {
    await syncContactsFromAPI(people);
    const user = userEvent.setup();
    render$();
    await user.click(await screen.findByRole("button", { name: "Alan Tolland" }));
    expect(screen.getByTestId("side-panel")).toBeInTheDocument();
    const { deleteContactsBatch } = await import("../../../lib/db");
    await act(() => deleteContactsBatch(["b"]).then(() => undefined));
    await waitFor(() => expect(screen.queryByTestId("side-panel")).toBeNull());
  });
});
