// Row pieces and screen rules: badges, empty states, the archive toggle, the
// long press's swallowed release, selection upkeep and number search.
import { afterEach, describe, expect, it, vi } from "vitest";
import { render } from "@testing-library/react";
import { MentionBadge, UnreadBadge } from "./ConversationRow";
import { emptyKind, emptyTexts } from "./EmptyStates";
import { archiveAction } from "./OwnershipControls";
import { SWALLOW_LAPSE_MS, swallowNextRelease } from "./useLongPress";
import { selectionUpkeep } from "../hooks/useSelectionUpkeep";
import { digitsMatch } from "../model/numbers";
import { assignmentSentence } from "../../../lib/assignment/assignmentSentence";
import { callTimer } from "../hooks/useLiveCalls";

afterEach(() => vi.useRealTimers());

describe("badges", () => {
  it.each([
    [0, null],
    [7, "7"],
    [99, "99"],
    [150, "99+"],
  ])("an unread count of %i reads %s", (count, text) => {
    const { container } = render(<UnreadBadge count={count} />);
    expect(container.textContent || null).toBe(text);
  });

  it("marks a mention with \"@\" titled for the viewer", () => {
    const { getByTitle } = render(<MentionBadge count={2} />);
    expect(getByTitle("You were mentioned").textContent).toBe("@");
  });

  it.each([
    [0, 0, "00:00"],
    [0, 65_400, "01:05"],
    [1_000, 3_601_000, "60:00"],
    [5_000, 1_000, "00:00"],
  ])("a live call since %i at %i shows %s", (since, now, text) => {
    expect(callTimer(since, now)).toBe(text);
  });
});

describe("empty states", () => {
  it.each([
    [{ query: "zebra", searching: true, archived: false, anyRows: true }, "No matches", 'Nothing matches "zebra"'],
    [{ query: " ", searching: true, archived: true, anyRows: true }, "No matches", "Try a different search"],
    [{ query: "", searching: false, archived: true, anyRows: true }, "No archived conversations", "Conversations you archive will show up here"],
    [{ query: "", searching: false, archived: false, anyRows: true }, "You're all caught up", "Nothing left in this view"],
    [{ query: "", searching: false, archived: false, anyRows: false }, "No conversations yet", "New messages and calls will show up here"],
  ])("%o", (input, title, detail) => {
    expect(emptyTexts(emptyKind(input))).toEqual({ title, detail });
  });
});

describe("archive toggle", () => {
  it.each([
    [{ id: "c", folderId: "open" }, { label: "Archive", folderId: "done" }],
    [{ id: "c", folderId: "custom" }, { label: "Archive", folderId: "done" }],
    [{ id: "c", folderId: "done" }, { label: "Open", folderId: "open" }],
    [{ id: null, folderId: "open" }, null],
    [{ id: "c", folderId: null }, null],
  ])("%o", (conversation, expected) => {
    expect(archiveAction(conversation, "done", "open")).toEqual(expected);
  });

  it("offers nothing while either folder is missing", () => {
    expect(archiveAction({ id: "c", folderId: "open" }, null, "open")).toBeNull();
    expect(archiveAction({ id: "c", folderId: "done" }, "done", null)).toBeNull();
  });
});

describe("the release after a long press", () => {
  it("swallows the next pointer-up and click once, then lets them through", () => {
    const seen: string[] = [];
    const listen = (e: Event) => seen.push(e.type);
    document.addEventListener("click", listen);
    document.addEventListener("pointerup", listen);
    swallowNextRelease();
    document.body.dispatchEvent(new Event("pointerup", { bubbles: true }));
    document.body.dispatchEvent(new MouseEvent("click", { bubbles: true }));
    document.body.dispatchEvent(new MouseEvent("click", { bubbles: true }));
    expect(seen).toEqual(["click"]);
    document.removeEventListener("click", listen);
    document.removeEventListener("pointerup", listen);
  });

  it("lapses after 1500 ms", () => {
    vi.useFakeTimers();
    const clicks = vi.fn();
    document.addEventListener("click", clicks);
    swallowNextRelease();
    vi.advanceTimersByTime(SWALLOW_LAPSE_MS);
    document.body.dispatchEvent(new MouseEvent("click", { bubbles: true }));
    expect(clicks).toHaveBeenCalledTimes(1);
    document.removeEventListener("click", clicks);
  });
});

describe("selection upkeep", () => {
  const items = [{ id: "c1", phoneNumberId: "pn", phoneE164: "+1555" }];
  it.each([
    ["nothing selected", null, true, { kind: "keep" }],
    ["the list not loaded yet", { id: "gone" }, false, { kind: "keep" }],
    ["a selection still listed", { id: "c1" }, true, { kind: "keep" }],
    ["a selection that left the list", { id: "gone" }, true, { kind: "clear" }],
    ["a placeholder whose conversation synced", { id: "new", isUnstarted: true, phoneNumberId: "pn", phoneE164: "+1555" }, true, { kind: "adopt", item: items[0] }],
    ["a placeholder not synced yet", { id: "new", isUnstarted: true, phoneNumberId: "pn", phoneE164: "+1999" }, true, { kind: "keep" }],
  ])("%s", (_name, selected, loaded, expected) => {
    expect(selectionUpkeep(selected, items, loaded)).toEqual(expected);
  });
});

describe("searching numbers", () => {
  it.each([
    ["555 010", "+15550100201", true],
    ["(555) 010-0201", "+15550100201", true],
    ["+1 555", "+15550100201", true],
    ["999", "+15550100201", false],
    ["ada", "+15550100201", false],
    ["", "+15550100201", false],
  ])("%s in %s: %s", (query, e164, found) => {
    expect(digitsMatch(query, e164)).toBe(found);
  });
});

describe("assignment sentences", () => {
  const names: Record<string, string> = { a: "Ana", s: "Sam" };
  const nameOf = (id: string) => names[id] ?? null;
  it.each([
    ["assigned", "me", "me", "me", "You took this conversation"],
    ["assigned", "a", "a", "me", "Ana took this conversation"],
    ["assigned", "a", "me", "me", "Ana assigned this conversation to you"],
    ["assigned", "me", "s", "me", "You assigned this conversation to Sam"],
    ["assigned", "a", "zz", "me", "Ana assigned this conversation to someone"],
    ["unassigned", "a", "s", "me", "Ana unassigned this conversation"],
    ["unassigned", "s", "s", "me", "Sam returned this to the team"],
    ["unassigned", null, null, "me", "Someone unassigned this conversation"],
    ["assigned", "zz", null, "me", "Someone assigned this conversation"],
  ])("%s by %s of %s", (type, actor, subject, viewer, text) => {
    expect(assignmentSentence({ eventType: `conversation_${type}`, actorUserId: actor, subjectUserId: subject }, viewer, nameOf).text).toBe(text);
  });
});
