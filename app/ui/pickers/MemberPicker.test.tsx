import { cleanup, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { MemberPicker } from "./MemberPicker";
import { addNumber, emptySelection, selectionCount, toAddition, toggleKey } from "./memberSelection";

afterEach(cleanup);

const members = [
  { id: "1", name: "Ada Lovell", email: "ada@example.com" },
  { id: "2", name: "  ", email: "grace@example.com" },
  { id: "3", name: "Linus", email: "linus@example.com" },
];
const groups = [{ id: "g1", name: "Support", memberCount: 1 }, { id: "g2", name: "Sales", memberCount: 4 }];
const deskPhones = [{ id: "d1", label: "Front desk" }, { id: "d2", label: "Back office", disabled: true }];

describe("member selection", () => {
  it("counts ticked rows and outside numbers, keeping each number once", () => {
    let sel = toggleKey(toggleKey(emptySelection, "u:1"), "g:g1");
    sel = addNumber(addNumber(sel, "+12015550123"), "+12015550123");
    expect(selectionCount(sel)).toBe(3);
    expect(toAddition(toggleKey(sel, "d:d1"))).toEqual({ userIds: ["1"], groupIds: ["g1"], sipDeviceIds: ["d1"], pstnNumbers: ["+12015550123"] });
    expect(selectionCount(toggleKey(sel, "u:1"))).toBe(2);
  });
});

// The panel opens and closes through the popover's own effects and
// animation frames, which a busy machine delays: wait for it, never assume it.
const BUSY = { timeout: 10_000 };

describe("MemberPicker", { timeout: 30_000 }, () => {
  const open = async (onAdd = vi.fn(), line: { externalFor?: string | null } = { externalFor: "+12015550100" }) => {
    const user = userEvent.setup({ pointerEventsCheck: 0 });
    render(<MemberPicker members={members} groups={groups} deskPhones={deskPhones} triggerLabel="Add people" onAdd={onAdd} {...line} />);
    await user.click(screen.getByRole("button", { name: "Add people" }));
    return { user, panel: await screen.findByRole("dialog", { name: "Add members" }, BUSY), onAdd };
  };

  // Types a number key by key, twice: beside the browser suites this has taken 30 s.
  it("labels Add with the count of two members and one number, and adds a number only once", async () => {
    const { user, panel, onAdd } = await open();
    const q = within(panel);
    await user.click(q.getByRole("checkbox", { name: /Ada Lovell/ }));
    await user.click(q.getByRole("checkbox", { name: /grace@example.com/ }));
    for (let i = 0; i < 2; i++) {
      await user.click(q.getByRole("button", { name: /Add Phone number/ }));
      await user.type(q.getByRole("textbox", { name: "Phone number" }), "201 555 0123{Enter}");
    }
    expect(q.getAllByRole("checkbox", { name: /\(201\) 555-0123/ })).toHaveLength(1);
    await user.click(q.getByRole("button", { name: "Add (3)" }));
    expect(onAdd).toHaveBeenCalledWith({ userIds: ["1", "2"], groupIds: [], sipDeviceIds: [], pstnNumbers: ["+12015550123"] });
    await waitFor(() => expect(screen.queryByRole("dialog", { name: "Add members" })).toBeNull(), BUSY);
  }, 120_000);

  it("shows groups, desk phones and the fallbacks", async () => {
    const { panel } = await open();
    const q = within(panel);
    expect(q.getByRole("checkbox", { name: /Support\s*1 member$/ })).toBeInTheDocument();
    expect(q.getByRole("checkbox", { name: /Sales\s*4 members/ })).toBeInTheDocument();
    expect(q.getByRole("checkbox", { name: /Back office\s*Desk phone · disabled/ })).toBeInTheDocument();
    expect(q.getByRole("button", { name: "Add" })).toBeDisabled();
  });

  it.each([
    ["LINUS", ["Linus"]],
    ["example.com", ["Ada Lovell", "grace@example.com", "Linus"]],
    ["front", ["Front desk"]],
  ])("search %j", async (query, titles) => {
    const { user, panel } = await open();
    await user.type(within(panel).getByRole("textbox", { name: "Search" }), query);
    const rows = within(panel).getAllByRole("checkbox").map((r) => r.querySelector("span.truncate")!.textContent);
    expect(rows).toEqual(titles);
  });

  // The line's number is not known yet while its record loads: no outside numbers until it is.
  it.each([
    ["a line's number", "+12015550100", true],
    ["no number", undefined, false],
    ["a number still unknown", null, false],
    ["an empty number", "", false],
  ])("offers outside numbers for %s: %s", async (_, externalFor, offered) => {
    const { panel } = await open(vi.fn(), { externalFor });
    expect(within(panel).queryAllByRole("button", { name: /Add Phone number/ })).toHaveLength(offered ? 1 : 0);
  });

  it("takes an outside number's country from a line number that arrives after the picker was drawn", async () => {
    const user = userEvent.setup({ pointerEventsCheck: 0 });
    const onAdd = vi.fn();
    const picker = (externalFor: string | null) => <MemberPicker members={members} triggerLabel="Add people" onAdd={onAdd} externalFor={externalFor} />;
    const { rerender } = render(picker(null));
    rerender(picker("+442079460000"));
    await user.click(screen.getByRole("button", { name: "Add people" }));
    const q = within(await screen.findByRole("dialog", { name: "Add members" }, BUSY));
    await user.click(q.getByRole("button", { name: /Add Phone number/ }));
    expect(q.getByText("+44")).toBeInTheDocument();
    await user.type(q.getByRole("textbox", { name: "Phone number" }), "20 7946 0001{Enter}");
    await user.click(q.getByRole("button", { name: "Add (1)" }));
    expect(onAdd).toHaveBeenCalledWith(expect.objectContaining({ pstnNumbers: ["+442079460001"] }));
  });

  it("shows the empty line and refuses an invalid number", async () => {
    const { user, panel } = await open();
    const q = within(panel);
    await user.click(q.getByRole("button", { name: /Add Phone number/ }));
    await user.type(q.getByRole("textbox", { name: "Phone number" }), "12{Enter}");
    expect(q.queryAllByRole("checkbox", { name: "12" })).toHaveLength(0);
    await user.type(q.getByRole("textbox", { name: "Search" }), "zzz");
    expect(q.getByText("No members found")).toBeInTheDocument();
  });

  it("Cancel resets the ticks", async () => {
    const { user, panel } = await open();
    await user.click(within(panel).getByRole("checkbox", { name: /Linus/ }));
    await user.click(within(panel).getByRole("button", { name: "Cancel" }));
    await waitFor(() => expect(screen.queryByRole("dialog", { name: "Add members" })).toBeNull(), BUSY);
    await user.click(screen.getByRole("button", { name: "Add people" }));
    const reopened = await screen.findByRole("dialog", { name: "Add members" }, BUSY);
    expect(within(reopened).getByRole("checkbox", { name: /Linus/ })).not.toBeChecked();
  });
});
