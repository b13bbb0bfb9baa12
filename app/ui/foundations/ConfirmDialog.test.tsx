import { act, cleanup, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ConfirmDialog } from "./ConfirmDialog";

afterEach(cleanup);

function Harness({ onConfirm }: { onConfirm: () => Promise<boolean> }) {
  const [open, setOpen] = useState(true);
  return (
    <>
      <span data-testid="state">{open ? "open" : "closed"}</span>
      <ConfirmDialog open={open} onOpenChange={setOpen} title="Delete view" message="This cannot be undone." confirmLabel="Delete" destructive onConfirm={onConfirm} />
    </>
  );
}

const deferred = () => {
  let resolve!: (v: boolean) => void;
  const promise = new Promise<boolean>((r) => (resolve = r));
  return { promise, resolve };
};

describe("ConfirmDialog", () => {
  it.each([
    [false, "open"],
    [true, "closed"],
  ])("an answer of %s leaves the dialog %s", async (answer, state) => {
    const user = userEvent.setup();
    const pending = deferred();
    const onConfirm = vi.fn(() => pending.promise);
    render(<Harness onConfirm={onConfirm} />);

    await user.click(screen.getByRole("button", { name: "Delete" }));
    const busy = screen.getByRole("button", { name: "Working…" });
    expect(busy).toBeDisabled();
    expect(screen.getByRole("button", { name: "Cancel" })).toBeDisabled();
    await user.click(busy);
    expect(onConfirm).toHaveBeenCalledTimes(1);

    await act(async () => pending.resolve(answer));
    expect(screen.getByTestId("state")).toHaveTextContent(state);
    if (!answer) {
      expect(screen.getByRole("button", { name: "Delete" })).toBeEnabled();
      expect(screen.getByRole("button", { name: "Cancel" })).toBeEnabled();
    }
  });

  it("Cancel closes without confirming", async () => {
    const user = userEvent.setup();
    const onConfirm = vi.fn(async () => true);
    render(<Harness onConfirm={onConfirm} />);
    await user.click(screen.getByRole("button", { name: "Cancel" }));
    expect(screen.getByTestId("state")).toHaveTextContent("closed");
    expect(onConfirm).not.toHaveBeenCalled();
  });
});
