import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { syncCallLogsFromAPI, syncContactsFromAPI, syncSmsMessagesFromAPI, syncTeamUsersFromSync, type CallLog } from "../../../lib/db";
import { useEmptyDatabase } from "../../../lib/db/testing";
import { homeNavStore, openPanelKey, sidePanelStore } from "../../../lib/home";
import { currentUserStore } from "../../../lib/stores/current-user-store";
import { NOTHING_YET_TEXT } from "../model/results";
import { paletteStore } from "../store";
import { SearchPalette } from "./SearchPalette";

useEmptyDatabase();

// jsdom lays nothing out, so it has no scrolling into view.
beforeAll(() => {
  Element.prototype.scrollIntoView = vi.fn();
});

const T = Date.now();
const iso = (ms: number) => new Date(ms).toISOString();
const WAIT = { timeout: 8000 };

function call(i: number, more: Partial<CallLog> = {}): CallLog {
  return { id: `call-${i}`, time: "", direction: "incoming", createdAt: T - i * 60_000, phoneNumberId: "n1", phoneE164: `+1555010${String(1000 + i)}`, formattedNumber: `(555) 010-${1000 + i}`, duration: 30, ...more };
}

const text = (i: number, body: string) => ({
  id: `text-${i}`, phone_number_id: "n1", direction: i % 2 ? "inbound" : "outbound", sender: "contact", from_e164: "+15550109999", to_e164: "+15550100100",
  body, status: "received", created_at: iso(T - i * 60_000 - 30_000), updated_at: iso(T - i * 60_000 - 30_000),
});

beforeEach(async () => {
  currentUserStore.setState({ userId: "me" });
  await syncTeamUsersFromSync([
    { id: "tu1", team_id: "t", user_id: "me", email: "me@x.test", name: "Me", role: "owner" },
    { id: "tu2", team_id: "t", user_id: "u-ann", email: "ann@x.test", name: "Annika Teammate", role: "member" },
  ]);
  await syncContactsFromAPI([{ id: "c-ann", first_name: "Ann", last_name: "Lee", phone_e164: "+15550101001", company: "Lee & Co" }]);
});

function openPalette() {
  render(<SearchPalette />);
  act(() => paletteStore.getState().setOpen(true));
  return screen.findByRole("textbox", { name: "Search" });
}

const rowNames = () => screen.queryAllByRole("option").map((o) => o.textContent);
const headings = () => [...document.querySelectorAll("[role=listbox] > p")].map((p) => p.textContent);

describe("the search palette", () => {
  it("with nothing typed shows up to 8 recent calls and texts under Recent", async () => {
    await syncCallLogsFromAPI([1, 3, 5, 7, 9, 11].map((i) => call(i)));
    await syncSmsMessagesFromAPI([1, 3, 5, 7, 9, 11].map((i) => text(i, `note ${i}`)));
    await openPalette();
    await waitFor(() => expect(screen.getAllByRole("option")).toHaveLength(8), WAIT);
    expect(headings()).toEqual(["Recent"]);
    expect(screen.getAllByRole("option").map((o) => o.dataset.kind)).toEqual(["call", "message", "call", "message", "call", "message", "call", "message"]);
  });

  it("typing ann shows contacts, teammates, calls and texts with ann emphasised", async () => {
    await syncCallLogsFromAPI([call(1, { summary: "Ann asked for a quote" }), call(2, { phoneE164: "+15550101001", formattedNumber: "(555) 010-1001" })]);
    await syncSmsMessagesFromAPI([text(3, "Thanks, Ann!"), text(4, "nothing here")]);
    await syncContactsFromAPI([{ id: "c-bob", first_name: "Bob", last_name: "Stone", phone_e164: "+15550101002" }]);
    const input = await openPalette();
    fireEvent.change(input, { target: { value: "ann" } });
    await waitFor(() => expect(headings()).toEqual(["Results (5)", "Contacts", "Teammates", "Calls", "Messages"]), WAIT);
    expect(screen.getByRole("button", { name: "Teammates" })).toBeInTheDocument();
    // Every row emphasises ann: in names, the summary snippet and the text.
    await waitFor(() => expect(screen.getAllByRole("option").every((o) => o.querySelector("mark") !== null)).toBe(true), WAIT);
    expect(new Set([...document.querySelectorAll("mark")].map((m) => m.textContent?.toLowerCase()))).toEqual(new Set(["ann"]));
    expect(rowNames().some((t) => t?.includes("Bob"))).toBe(false);
  });

  it("in the Calls pill shows 20 of 45 matches and loads 20 more when scrolled near the end", async () => {
    // Newer calls that don't match: the latest calls show under the heading
    // until the query is taken up, and the query's own rows have none of them.
    const others = Array.from({ length: 5 }, (_, i) =>
      call(i + 1, { id: `other-${i}`, createdAt: T + (i + 1) * 1000, phoneE164: `+1415888010${i}`, formattedNumber: `(415) 888-010${i}` }),
    );
    await syncCallLogsFromAPI([...others, ...Array.from({ length: 45 }, (_, i) => call(i + 1))]);
    const input = await openPalette();
    fireEvent.click(screen.getByRole("button", { name: "Calls" }));
    fireEvent.change(input, { target: { value: "(555" } });
    await waitFor(() => {
      expect(headings()[0]).toBe("Results (20+)");
      const ids = screen.getAllByRole("option").map((o) => o.id);
      expect(ids).toHaveLength(20);
      expect(ids.filter((id) => id.includes("other"))).toEqual([]);
    }, WAIT);
    const list = screen.getByRole("listbox");
    Object.defineProperty(list, "scrollHeight", { configurable: true, value: 1000 });
    Object.defineProperty(list, "clientHeight", { configurable: true, value: 400 });
    list.scrollTop = 450;
    fireEvent.scroll(list);
    await waitFor(() => expect(screen.getAllByRole("option")).toHaveLength(40), WAIT);
  });

  it("moves the highlight with wrap-around and opens the highlighted teammate with Enter", async () => {
    await syncCallLogsFromAPI([call(1, { summary: "ann" })]);
    const input = await openPalette();
    fireEvent.change(input, { target: { value: "ann" } });
    // The query has been taken up once every row emphasises it.
    await waitFor(() => expect(screen.getAllByRole("option").map((o) => o.querySelector("mark") !== null)).toEqual([true, true, true]), WAIT);
    const selected = () => screen.getAllByRole("option").findIndex((o) => o.getAttribute("aria-selected") === "true");
    expect(selected()).toBe(0);
    fireEvent.keyDown(input, { key: "ArrowUp" });
    expect(selected()).toBe(2);
    fireEvent.keyDown(input, { key: "ArrowDown" });
    expect(selected()).toBe(0);
    fireEvent.keyDown(input, { key: "ArrowDown" });
    expect(screen.getAllByRole("option")[1]!.dataset.kind).toBe("teammate");
    fireEvent.keyDown(input, { key: "Enter" });
    expect(homeNavStore.getState()).toMatchObject({ context: "team", selectedUserId: "u-ann" });
    expect(paletteStore.getState().open).toBe(false);
  });

  it("Enter before the query is taken up opens the row found for what was typed", async () => {
    await syncContactsFromAPI([
      { id: "c-ada", first_name: "Ada", last_name: "Lovell", phone_e164: "+15550101003" },
      { id: "c-tim", first_name: "Tim", last_name: "Brackwell", phone_e164: "+15550101004" },
    ]);
    const input = await openPalette();
    // What shows with nothing typed is in first.
    await screen.findByText(NOTHING_YET_TEXT, {}, WAIT);
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    try {
      fireEvent.change(input, { target: { value: "Tim" } });
      fireEvent.keyDown(input, { key: "Enter" });
    } finally {
      vi.useRealTimers();
    }
    await waitFor(() => expect(paletteStore.getState().open).toBe(false), WAIT);
    expect(openPanelKey(sidePanelStore.getState())).toBe("c-tim");
  });

  it("says what it searched when nothing matches", async () => {
    const input = await openPalette();
    fireEvent.change(input, { target: { value: "zzz" } });
    const empty = await screen.findByText("No matches for “zzz”", {}, WAIT);
    expect(within(empty.parentElement!).getByText("Searched names, numbers, transcripts and texts across all your numbers.")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Clear filters" })).toBeNull();
    expect(rowNames()).toEqual([]);
  });
});
