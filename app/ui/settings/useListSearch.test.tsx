import { act, fireEvent, render, renderHook, screen } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { MenuItem } from "../foundations/Menu";
import { RowActionsMenu } from "./RowActionsMenu";
import { SettingsListRow } from "./SettingsListPage";
import { matching, useListSearch } from "./useListSearch";

const byName = matching<{ name: string }>((item, q) => item.name.toLowerCase().includes(q));
const items = [{ name: "Front desk" }, { name: "Sales" }, { name: "Support" }];

describe("a list page's search", () => {
  it.each([
    ["", ["Front desk", "Sales", "Support"]],
    ["   ", ["Front desk", "Sales", "Support"]],
    ["  S ", ["Front desk", "Sales", "Support"]],
    ["SUP", ["Support"]],
    ["desk", ["Front desk"]],
    ["nothing", []],
  ])("query %j leaves %j", (query, names) => {
    expect(byName(items, query).map((i) => i.name)).toEqual(names);
  });

  it("hands the list page the counts and the query, and follows a new query", () => {
    const { result } = renderHook(() => useListSearch(items, byName));
    expect(result.current.search).toMatchObject({ total: 3, shown: 3, query: "" });
    act(() => result.current.search.onQuery("sa"));
    expect(result.current.query).toBe("sa");
    expect(result.current.shown).toEqual([{ name: "Sales" }]);
    expect(result.current.search).toMatchObject({ total: 3, shown: 1, query: "sa" });
  });
});

describe("a row's actions cell", () => {
  it("opens its menu without opening the row, and stays an empty cell when the row has no actions", async () => {
    let opened = 0;
    render(
      <>
        <SettingsListRow columnTemplate="1fr 64px" label="Sales" onClick={() => opened++}>
          <span>Sales</span>
          <RowActionsMenu label="Queue actions">
            <MenuItem onSelect={() => {}}>Edit</MenuItem>
          </RowActionsMenu>
        </SettingsListRow>
        <SettingsListRow columnTemplate="1fr 64px" label="Owner">
          <span>Owner</span>
          <RowActionsMenu label="Role actions" available={false}>
            <MenuItem onSelect={() => {}}>Duplicate</MenuItem>
          </RowActionsMenu>
        </SettingsListRow>
      </>,
    );
    fireEvent.click(screen.getByRole("button", { name: "Queue actions" }));
    expect(await screen.findByRole("menuitem", { name: "Edit" })).toBeInTheDocument();
    expect(opened).toBe(0);
    expect(screen.queryByRole("button", { name: "Role actions" })).toBeNull();
    expect(screen.getByRole("row", { name: "Owner" }).children).toHaveLength(2);
  });
});
