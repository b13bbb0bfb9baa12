import { cleanup, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { activeSectionAt, EmojiPicker } from "./EmojiPicker";
import { recentsKey, type AsyncKeyValue } from "./emojiRecents";

afterEach(cleanup);

const store = (recents: string[]): AsyncKeyValue & { data: Map<string, string> } => {
  const data = new Map([[recentsKey, JSON.stringify(recents)]]);
  return { data, get: async (k) => data.get(k) ?? null, set: async (k, v) => void data.set(k, v) };
};

describe("activeSectionAt", () => {
  const tops = [
    { id: "recent", top: 0 },
    { id: "smileys", top: 100 },
    { id: "animals", top: 900 },
  ];
  it.each([
    [0, "recent"],
    [87, "recent"],
    [88, "smileys"],
    [887, "smileys"],
    [888, "animals"],
  ])("at %i px → %s", (scroll, id) => expect(activeSectionAt(tops, scroll)).toBe(id));
});

// The full grid holds about 1,800 buttons, which jsdom renders slowly on a
// busy machine: every wait is on what the picker shows, with room to spare.
// A case takes about 1.5 s on an idle machine and took 75 s beside two runs
// of every suite and a busy loop per core, so its limit is well above that.
const BUSY = { timeout: 60_000 };

describe("EmojiPicker", { timeout: 240_000 }, () => {
  const renderOpen = async (recents: string[], extra: Partial<Parameters<typeof EmojiPicker>[0]> = {}) => {
    const storage = store(recents);
    const onPick = vi.fn();
    const onOpenChange = vi.fn();
    render(<EmojiPicker open onOpenChange={onOpenChange} onPick={onPick} storage={storage} {...extra} />);
    // The popup is up with its grid, and the stored recents were read.
    await screen.findByPlaceholderText("Search emoji", {}, BUSY);
    if (recents.length) await screen.findByText("Recent", { selector: "h3" }, BUSY);
    else await screen.findByText("Smileys & People", { selector: "h3" }, BUSY);
    return { storage, onPick, onOpenChange, user: userEvent.setup({ pointerEventsCheck: 0 }) };
  };

  it("shows up to 16 recents first with the Recent tab active", async () => {
    const recents = ["😀", "🐶", "🍔", "⚽", "🚗", "💡", "🚩", "😃", "😄", "😁", "😆", "😅", "🤣", "😂", "🙂", "🙃", "😉"];
    await renderOpen(recents);
    const recent = screen.getByText("Recent", { selector: "h3" }).parentElement!;
    expect(recent.querySelectorAll("button")).toHaveLength(16);
    expect(screen.getByLabelText("Recent")).toHaveAttribute("aria-selected", "true");
  });

  it("searches by words and shows the empty line", async () => {
    const { user } = await renderOpen([]);
    expect(screen.queryByLabelText("Recent")).toBeNull();
    await user.type(screen.getByPlaceholderText("Search emoji"), "dog face");
    expect(screen.getByText("Search results")).toBeInTheDocument();
    expect(screen.getByLabelText("dog face")).toBeInTheDocument();
    await user.type(screen.getByPlaceholderText("Search emoji"), " zzzz");
    expect(screen.getByText("No emoji found")).toBeInTheDocument();
  });

  it.each([
    [false, 0],
    [true, 1],
  ])("picking stores the recent (closeOnPick %s)", async (closeOnPick, closes) => {
    const { user, onPick, onOpenChange, storage } = await renderOpen(["😀"], { closeOnPick });
    await user.click(screen.getAllByLabelText("dog face")[0]!);
    expect(onPick).toHaveBeenCalledWith("🐶");
    await waitFor(() => expect(JSON.parse(storage.data.get(recentsKey)!)).toEqual(["🐶", "😀"]), BUSY);
    expect(onOpenChange.mock.calls.filter(([o]) => o === false)).toHaveLength(closes);
  });
});
