import { act, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";
import * as api from "../../../../lib/api";
import { syncContactsFromAPI } from "../../../../lib/db";
import { currentToast } from "../../../../ui/foundations/toastStore";
import { useContactImport } from "../../import/useContactImport";
import { serviceContact, useEmptyContacts } from "../testing";

vi.mock("../../../../lib/api", async (original) => {
  const actual = await original<typeof import("../../../../lib/api")>();
  return { ...actual, importTeamContacts: vi.fn() };
});
const importTeamContacts = vi.mocked(api.importTeamContacts);

useEmptyContacts();

function Harness({ onImported }: { onImported: () => void }) {
  const { openImport, importDialog } = useContactImport(onImported);
  return (
    <>
      <button onClick={openImport}>Import</button>
      {importDialog}
    </>
  );
}

const sheet = [
  "First name,Last name,Mobile,Company",
  "Ada,Lovell,+15550100201,Engines",
  "Bo,,020 7946 0958,",
  ",Nameless,+15550100203,",
  "Cy,Young,+1 555 010 0204,Mound",
].join("\n");

beforeEach(async () => {
  vi.clearAllMocks();
  await syncContactsFromAPI([serviceContact("x", "Cy", "Young", "+15550100204")]);
});

async function toReview(user: ReturnType<typeof userEvent.setup>, onImported = vi.fn()) {
  render(<Harness onImported={onImported} />);
  await user.click(screen.getByRole("button", { name: "Import" }));
  const dialog = await screen.findByRole("dialog");
  expect(dialog).toHaveTextContent("Step 1 of 3 · Choose a file");
  await user.upload(within(dialog).getByTestId("csv-picker"), new File([sheet], "Trade fair.csv", { type: "text/csv" }));
  await within(dialog).findByText("Trade fair.csv");
  expect(dialog).toHaveTextContent("4 rows · 4 columns");
  await user.click(within(dialog).getByRole("button", { name: "Continue" }));
  expect(dialog).toHaveTextContent("Step 2 of 3 · Match your columns");
  expect(dialog).toHaveTextContent("4 of 4 columns matched");
  await user.click(within(dialog).getByRole("button", { name: "Continue" }));
  expect(dialog).toHaveTextContent("Step 3 of 3 · Check and confirm");
  return dialog;
}

const deferred = <T,>() => {
  let resolve!: (v: T) => void;
  const promise = new Promise<T>((r) => (resolve = r));
  return { promise, resolve };
};

describe("the import wizard", () => {
  it("counts the rows, names the import after the file and sends the prepared rows", async () => {
    const user = userEvent.setup();
    const onImported = vi.fn();
    importTeamContacts.mockImplementation(((body: { rows: unknown[] }) =>
      Promise.resolve({ success: true, data: { name: "Trade fair", created: 1, updated: 1, skipped: 0, problems: [{ line: 9, value: "", reason: "Blocked" }] } })) as never);
    const dialog = await toReview(user, onImported);
    expect(within(dialog).getByTestId("count-Ready to import")).toHaveTextContent("2");
    expect(within(dialog).getByTestId("count-Already in Quillmere")).toHaveTextContent("1");
    expect(within(dialog).getByTestId("count-Rows with problems")).toHaveTextContent("2");
    expect(within(dialog).getByRole("textbox", { name: "Import name" })).toHaveValue("Trade fair");
    await user.click(within(dialog).getByRole("button", { name: "Review 2 problem rows" }));
    expect(dialog).toHaveTextContent("The other 2 go in either way");
    await user.click(within(dialog).getByRole("button", { name: "Back" }));
    await user.click(within(dialog).getByRole("button", { name: "Import 2" }));
    await within(dialog).findByText("Trade fair is in");
    expect(dialog).toHaveTextContent("2 contacts added to your workspace address book");
    expect(within(dialog).getByRole("button", { name: "Download the 3 rows we left out" })).toBeInTheDocument();
    expect(onImported).toHaveBeenCalledTimes(1);
    const body = importTeamContacts.mock.calls[0]![0] as Record<string, unknown>;
    expect(body).toMatchObject({
      name: "Trade fair",
      filename: "Trade fair.csv",
      column_map: { "First name": "first_name", "Last name": "last_name", Mobile: "phone_e164", Company: "company" },
      duplicate_rule: "skip",
      visibility: "team",
    });
    expect((body.rows as Array<{ line: number }>).map((r) => r.line)).toEqual([2, 5]);
  });

  it("keeps the review and says so when the import fails or returns nothing", async () => {
    const user = userEvent.setup();
    importTeamContacts.mockImplementation(() => Promise.resolve({ success: true }) as never);
    const dialog = await toReview(user);
    await user.click(within(dialog).getByRole("button", { name: "Import 2" }));
    await waitFor(() => expect(currentToast()?.message).toBe("No import returned"));
    expect(dialog).toHaveTextContent("Step 3 of 3 · Check and confirm");
    expect(within(dialog).getByRole("button", { name: "Import 2" })).toBeEnabled();
  });

  it("drops the reply of an import still running when the wizard is closed", async () => {
    const user = userEvent.setup();
    const held = deferred<unknown>();
    importTeamContacts.mockImplementation(() => held.promise as never);
    const onImported = vi.fn();
    const dialog = await toReview(user, onImported);
    await user.click(within(dialog).getByRole("button", { name: "Import 2" }));
    expect(within(dialog).getByRole("button", { name: "Importing…" })).toBeDisabled();
    await user.keyboard("{Escape}");
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    await act(async () => held.resolve({ success: true, data: { name: "Trade fair", created: 2, updated: 0, skipped: 0, problems: [] } }));
    await user.click(screen.getByRole("button", { name: "Import" }));
    const again = await screen.findByRole("dialog");
    expect(again).toHaveTextContent("Step 1 of 3 · Choose a file");
    expect(again).toHaveTextContent("What the file needs");
    expect(onImported).not.toHaveBeenCalled();
  });

  it("shows a reading failure in a banner and keeps Continue off", async () => {
    const user = userEvent.setup({ applyAccept: false });
    render(<Harness onImported={vi.fn()} />);
    await user.click(screen.getByRole("button", { name: "Import" }));
    const dialog = await screen.findByRole("dialog");
    await user.upload(within(dialog).getByTestId("csv-picker"), new File(["a"], "notes.txt", { type: "text/plain" }));
    expect(await within(dialog).findByRole("alert")).toHaveTextContent("That isn't a CSV. Export your spreadsheet as CSV and try again.");
    expect(within(dialog).getByRole("button", { name: "Continue" })).toBeDisabled();
  });

  it("takes headings that are names of object members through every step", async () => {
    const user = userEvent.setup();
    importTeamContacts.mockImplementation((() => Promise.resolve({ success: true, data: { name: "members", created: 1, updated: 0, skipped: 0, problems: [] } })) as never);
    render(<Harness onImported={vi.fn()} />);
    await user.click(screen.getByRole("button", { name: "Import" }));
    const dialog = await screen.findByRole("dialog");
    const file = "__proto__,constructor,toString,hasOwnProperty\nAda,+15550100201,Engines,x\n";
    await user.upload(within(dialog).getByTestId("csv-picker"), new File([file], "members.csv", { type: "text/csv" }));
    await within(dialog).findByText("1 rows · 4 columns");
    expect(within(dialog).getByRole("table")).toHaveTextContent("__proto__constructortoStringhasOwnPropertyAda+15550100201Enginesx");
    await user.click(within(dialog).getByRole("button", { name: "Continue" }));
    expect(dialog).toHaveTextContent("4 columns aren't matched. They won't be imported.");
    const picks: Array<[string, string]> = [
      ["__proto__", "First name"],
      ["constructor", "Phone number"],
      ["toString", "Company"],
    ];
    for (const [heading, label] of picks) {
      // The picker is named by its label, then the field it shows.
      const picker = () => within(dialog).getByRole("button", { name: new RegExp(`^Field for ${heading} `) });
      await user.click(picker());
      await user.click(await screen.findByRole("menuitem", { name: label }));
      expect(picker()).toHaveTextContent(label);
      expect(picker()).toHaveAccessibleName(`Field for ${heading} ${label}`);
    }
    expect(dialog).toHaveTextContent("3 of 4 columns matched");
    await user.click(within(dialog).getByRole("button", { name: "Continue" }));
    expect(within(dialog).getByTestId("count-Ready to import")).toHaveTextContent("1");
    await user.click(within(dialog).getByRole("button", { name: "Import 1" }));
    await within(dialog).findByText("members is in");
    const body = importTeamContacts.mock.calls[0]![0] as { column_map: object; rows: unknown[] };
    expect(JSON.parse(JSON.stringify(body.column_map))).toEqual({ ["__proto__"]: "first_name", constructor: "phone_e164", toString: "company" });
    expect(body.rows).toMatchObject([{ line: 2, first_name: "Ada", phone_e164: "+15550100201", company: "Engines" }]);
  });
});
