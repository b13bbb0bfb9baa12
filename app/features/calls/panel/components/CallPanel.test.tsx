import { act, cleanup, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { syncCallLogsFromAPI, syncCallNotesFromAPI, syncDeskPhonesFromAPI, syncTeamUsersFromSync } from "../../../../lib/db";
import { useEmptyDatabase } from "../../../../lib/db/testing";
import { buildPermissions, type Permissions } from "../../../../lib/profile";
import { currentUserStore } from "../../../../lib/stores/current-user-store";
import { callLogFromRecord } from "../../../../lib/sync/callLogRecord";
import { displayNumber } from "../../../../lib/phone/phoneNumbers";
import { CallPanel, type CallPanelProps } from "./CallPanel";
import type { NoteActions } from "./NotesTab";

const permissions = vi.hoisted(() => ({ current: null as Permissions | null }));
vi.mock("../../../../lib/profile", async (original) => {
  const actual = await original<typeof import("../../../../lib/profile")>();
  return { ...actual, usePermissions: () => permissions.current ?? actual.buildPermissions(null) };
});

useEmptyDatabase();
afterEach(cleanup);
beforeEach(() => {
  // jsdom plays no media; the player only needs its element to answer.
  HTMLMediaElement.prototype.pause = () => {};
  permissions.current = null;
  currentUserStore.getState().setUserId("usr_demo");
});

const NOW = new Date(2026, 2, 2, 18, 0);
const HOSTILE = `<p>Renewal is <strong>annual</strong>.</p><script>window.__pwned = "script"</script><p><img src="x" onerror="window.__pwned = 'image'">See <a href="javascript:window.__pwned='link'">the quote</a></p>`;

const teamCall = {
  id: "call_team",
  phone_number_id: "pn_demo",
  direction: "inbound",
  created_at: new Date(2026, 2, 2, 15, 7).toISOString(),
  ended_at: new Date(2026, 2, 2, 15, 9).toISOString(),
  duration: 125,
  missed: false,
  from_number: { normal: "+15550100321", formatted: "(555) 010-0321", contact: { first_name: "Hedy", last_name: "Laine" } },
  to_number: { normal: "+15550100100", formatted: "(555) 010-0100" },
  recording_url: "https://rec.test/call.wav",
  user: { id: "usr_sam", full_name: "Sam Teammate" },
  participants: [
    { participant_type: "phone_number", e164: "+15550100321" },
    { participant_type: "user", user_id: "usr_sam", full_name: "Sam Teammate" },
    { participant_type: "user", user_id: "usr_demo", full_name: "Demo User" },
    { participant_type: "sip_device", sip_device_id: "sip_front" },
  ],
  summary: "Moving to the annual plan.",
  transcript: { text: "", segments: [{ speaker_id: "c", start_ms: 0, text: "Hi, it's Hedy." }, { speaker_id: "s", start_ms: 2500, text: "Hello Hedy." }, { speaker_id: "d", start_ms: 5000, text: "Joining." }] },
};
const missedCall = { id: "call_missed", phone_number_id: "pn_demo", direction: "inbound", created_at: new Date(2026, 2, 2, 9).toISOString(), ended_at: new Date(2026, 2, 2, 9).toISOString(), missed: true, duration: 0, from_number: { normal: "+15550100324", formatted: "(555) 010-0324" }, to_number: { normal: "+15550100100" } };

async function store(...records: Array<Record<string, unknown> & { id: string }>) {
  await act(async () => {
    await syncTeamUsersFromSync([
      { id: "tu_demo", team_id: "team_demo", user_id: "usr_demo", name: "Demo User" },
      { id: "tu_sam", team_id: "team_demo", user_id: "usr_sam", name: "Sam Teammate" },
    ]);
    await syncDeskPhonesFromAPI([{ id: "sip_front", team_id: "team_demo", phone_number_id: "pn_demo", label: "Front desk", enabled: true, alert_when_offline: false }]);
    await syncCallLogsFromAPI(records.map((r) => callLogFromRecord(r, NOW)));
  });
}

async function storeNote(body: string) {
  await act(async () => {
    await syncCallNotesFromAPI([{ id: "cn_1", call_log_id: "call_team", phone_number_id: "pn_demo", body, editors: ["usr_sam"], created_at: NOW.toISOString(), updated_at: new Date(NOW.getTime() - 5 * 60_000).toISOString() }]);
  });
}

const noActions = (): NoteActions & { [K in keyof NoteActions]: ReturnType<typeof vi.fn> } => ({ save: vi.fn(), remove: vi.fn(), onError: vi.fn() }) as never;

function panel(props: Partial<CallPanelProps> = {}) {
  const all = { serverId: "call_team", onClose: vi.fn(), now: () => NOW, ...props } as CallPanelProps;
  const view = render(<CallPanel {...all} />);
  return { ...view, rerenderWith: (more: Partial<CallPanelProps>) => view.rerender(<CallPanel {...all} {...more} />) };
}

const tab = (name: string) => within(screen.getByRole("group", { name: "Call tabs" })).getByRole("button", { name });
/** A fact's value as read, avatars aside. */
function fact(label: string): string | undefined {
  const value = document.querySelector(`[data-fact="${label}"] > span:last-child`);
  if (!value) return undefined;
  const copy = value.cloneNode(true) as HTMLElement;
  copy.querySelectorAll("[role=img]").forEach((el) => el.remove());
  return copy.textContent ?? "";
}

describe("call panel", () => {
  it("shows the call's facts, its player and its tabs, on the tab asked for", async () => {
    await store(teamCall);
    panel({ tab: "summary" });
    await screen.findByRole("group", { name: "Call facts" });
    expect(fact("Direction")).toBe("Incoming");
    expect(fact("Duration")).toBe("02:05");
    expect(fact("Handled by")).toBe("Sam Teammate");
    // A number without a saved contact reads as the page writes numbers.
    expect(fact("Participants")).toBe(`${displayNumber("+15550100321")}, Sam Teammate, Demo User [You], Front desk`);
    expect(fact("Date")).toBe("Today, 3:07 pm");
    expect(document.querySelector("[data-call-player]")).not.toBeNull();
    expect(tab("Summary")).toHaveAttribute("aria-pressed", "true");
    expect(screen.getByText("Moving to the annual plan.")).toBeInTheDocument();
  });

  it("follows the opener's later requests, also for the same tab again", async () => {
    await store(teamCall);
    const view = panel({ tab: "comments", request: 1 });
    await screen.findByText("No comments yet.");
    view.rerenderWith({ tab: "transcript", request: 2 });
    expect(tab("Transcript")).toHaveAttribute("aria-pressed", "true");
    fireEvent.click(tab("Notes"));
    expect(tab("Notes")).toHaveAttribute("aria-pressed", "true");
    view.rerenderWith({ tab: "transcript", request: 3 });
    expect(tab("Transcript")).toHaveAttribute("aria-pressed", "true");
  });

  it("labels the transcript's speakers in order and gives each line its chip", async () => {
    await store(teamCall);
    panel({ tab: "transcript" });
    const lines = await waitFor(() => {
      const found = [...document.querySelectorAll("[data-transcript-line]")];
      expect(found).toHaveLength(3);
      return found;
    });
    expect(lines.map((l) => l.textContent)).toEqual(["00:00Hedy LaineHi, it's Hedy.", "00:02Sam TeammateHello Hedy.", "00:05Speaker 3Joining."]);
    expect(screen.getByRole("button", { name: "Play from 00:02" })).toBeEnabled();
  });

  it("disables the transcript and summary tabs without them, and a missed call has no player or participants", async () => {
    await store(missedCall);
    panel({ serverId: "call_missed", tab: "transcript" });
    await screen.findByRole("group", { name: "Call facts" });
    expect(fact("Handled by")).toBe("Nobody answered");
    expect(fact("Participants")).toBeUndefined();
    expect(document.querySelector("[data-call-player]")).toBeNull();
    expect(tab("Transcript")).toBeDisabled();
    expect(tab("Summary")).toBeDisabled();
    // A tab with nothing to show falls back to the comments.
    expect(tab("Comments")).toHaveAttribute("aria-pressed", "true");
  });

  it("without the right to play recordings hides the player and disables transcript and summary", async () => {
    permissions.current = { ...buildPermissions(null), canPlayRecordings: false };
    await store(teamCall);
    panel({ tab: "summary" });
    await screen.findByRole("group", { name: "Call facts" });
    expect(document.querySelector("[data-call-player]")).toBeNull();
    expect(tab("Transcript")).toBeDisabled();
    expect(tab("Summary")).toBeDisabled();
    expect(screen.queryByText("Moving to the annual plan.")).toBeNull();
  });

  it("closes when the call it shows is removed", async () => {
    await store(teamCall);
    const onClose = vi.fn();
    panel({ onClose });
    await screen.findByRole("group", { name: "Call facts" });
    const { deleteCallLogsBatch } = await import("../../../../lib/db");
    await act(async () => void (await deleteCallLogsBatch(["call_team"])));
    await waitFor(() => expect(onClose).toHaveBeenCalledTimes(1));
  });
});

describe("call note", () => {
  const editor = () => screen.getByRole("textbox", { name: "Call note" });
  const editorOf = () => document.querySelector("[data-note-editing] .ProseMirror") as HTMLElement & { editor: { commands: { setContent(html: string, o?: unknown): void; clearContent(emit?: boolean): void } } };

  it("shows a teammate's note through the editor's schema: scripts, handlers and javascript: links never reach the page", async () => {
    await store(teamCall);
    await storeNote(HOSTILE);
    panel({ tab: "notes" });
    const view = await waitFor(() => {
      const found = document.querySelector("[data-rich-text-view] .ProseMirror");
      expect(found?.textContent).toContain("Renewal is annual.");
      return found!;
    });
    expect(view.querySelector("strong")?.textContent).toBe("annual");
    expect(view.textContent).toContain("See the quote");
    expect(view.querySelectorAll("script, img, a, [onerror], iframe")).toHaveLength(0);
    expect(view.innerHTML).not.toMatch(/javascript:|onerror|__pwned/);
    expect(view.getAttribute("contenteditable")).toBe("false");
    expect((window as { __pwned?: unknown }).__pwned).toBeUndefined();
    expect(screen.getByText("Edited 5m ago")).toBeInTheDocument();
  });

  it("saves written text and closes the editor", async () => {
    await store(teamCall);
    const actions = noActions();
    actions.save.mockResolvedValue({ ok: true, value: null });
    panel({ tab: "notes", noteActions: actions });
    fireEvent.click(await screen.findByRole("button", { name: "Write a note" }));
    await waitFor(() => expect(editorOf()?.editor).toBeTruthy());
    act(() => editorOf().editor.commands.setContent("<p>Send the quote</p>", { emitUpdate: true }));
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    await waitFor(() => expect(actions.save).toHaveBeenCalledWith("call_team", "<p>Send the quote</p>"));
    await waitFor(() => expect(document.querySelector("[data-note-editing]")).toBeNull());
    expect(actions.remove).not.toHaveBeenCalled();
  });

  it("an emptied note deletes the note there is", async () => {
    await store(teamCall);
    await storeNote("<p>Old</p>");
    const actions = noActions();
    actions.remove.mockResolvedValue({ ok: true, value: null });
    panel({ tab: "notes", noteActions: actions });
    fireEvent.click(await screen.findByRole("button", { name: "Edit" }));
    await waitFor(() => expect(editor()).toHaveTextContent("Old"));
    act(() => editorOf().editor.commands.clearContent(true));
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    await waitFor(() => expect(actions.remove).toHaveBeenCalledWith("call_team", "cn_1"));
    expect(actions.save).not.toHaveBeenCalled();
  });

  it("an empty note on a call without one closes without a request", async () => {
    await store(teamCall);
    const actions = noActions();
    panel({ tab: "notes", noteActions: actions });
    fireEvent.click(await screen.findByRole("button", { name: "Write a note" }));
    await waitFor(() => expect(editorOf()?.editor).toBeTruthy());
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    await screen.findByText("No notes on this call yet.");
    expect(actions.save).not.toHaveBeenCalled();
    expect(actions.remove).not.toHaveBeenCalled();
  });

  it("a refused save shows its error and keeps the editor open with the text", async () => {
    await store(teamCall);
    const actions = noActions();
    actions.save.mockResolvedValue({ ok: false, error: "Note is too long" });
    panel({ tab: "notes", noteActions: actions });
    fireEvent.click(await screen.findByRole("button", { name: "Write a note" }));
    await waitFor(() => expect(editorOf()?.editor).toBeTruthy());
    act(() => editorOf().editor.commands.setContent("<p>Long</p>", { emitUpdate: true }));
    fireEvent.click(screen.getByRole("button", { name: "Save" }));
    await waitFor(() => expect(actions.onError).toHaveBeenCalledWith("Note is too long"));
    expect(editor()).toHaveTextContent("Long");
    expect(screen.getByRole("button", { name: "Save" })).toBeEnabled();
  });
});
