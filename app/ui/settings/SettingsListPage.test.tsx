import { render, screen, within } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { SettingsListPage, SettingsListRow } from "./SettingsListPage";

const COLUMNS = [{ label: "Name" }, { label: "Members" }, { label: "Actions", align: "right" as const }];

function page(rows: Array<{ name: string; members: string }>, query = "") {
  return render(
    <SettingsListPage breadcrumb="Member groups" noun={{ singular: "group", plural: "groups" }} total={rows.length} shown={rows.length} query={query} onQuery={() => {}} columns={COLUMNS} columnTemplate="1fr 1fr 64px">
      {rows.map((r) => (
        <SettingsListRow key={r.name} columnTemplate="1fr 1fr 64px" label={r.name}>
          <span>{r.name}</span>
          <span>{r.members}</span>
          {false}
          <button type="button">Edit {r.name}</button>
        </SettingsListRow>
      ))}
    </SettingsListPage>,
  );
}

describe("a settings list page as a table", () => {
  it("is a table named by its title: a header row of column headers, then rows of one cell per column", () => {
    page([
      { name: "Sales", members: "3 members" },
      { name: "Support", members: "1 member" },
    ]);
    const table = screen.getByRole("table", { name: "Member groups" });
    const [head, body] = within(table).getAllByRole("rowgroup");
    expect(within(head!).getAllByRole("columnheader").map((c) => c.textContent)).toEqual(["Name", "Members", "Actions"]);
    const rows = within(body!).getAllByRole("row");
    expect(rows.map((r) => r.getAttribute("aria-label"))).toEqual(["Sales", "Support"]);
    for (const row of rows) {
      // Every child of a row is a cell, so nothing in it hangs outside the table's structure.
      expect([...row.children].map((c) => c.getAttribute("role"))).toEqual(["cell", "cell", "cell"]);
    }
    expect(within(rows[0]!).getAllByRole("cell").map((c) => c.textContent)).toEqual(["Sales", "3 members", "Edit Sales"]);
    // The title and the search sit above the table, not inside it.
    expect(within(table).queryByRole("heading")).toBeNull();
    expect(within(table).queryByRole("searchbox")).toBeNull();
    expect(screen.getByRole("heading", { name: "Member groups" })).toBeInTheDocument();
  });

  it("an empty list says so in a row of the table", () => {
    page([], "zzz");
    const body = within(screen.getByRole("table", { name: "Member groups" })).getAllByRole("rowgroup").at(-1)!;
    const [row] = within(body).getAllByRole("row");
    expect(within(row!).getByRole("cell").textContent).not.toBe("");
  });
});
