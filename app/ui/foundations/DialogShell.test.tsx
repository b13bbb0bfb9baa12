import { act, cleanup, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { afterEach, describe, expect, it } from "vitest";
import { closingFocus, DialogShell } from "./DialogShell";

afterEach(() => {
  cleanup();
  document.body.innerHTML = "";
});

/** A dialog mounted only while open, its field taking the focus as it mounts: the way the settings dialogs open. */
function Harness({ mounted }: { mounted: boolean }) {
  const [open, setOpen] = useState(false);
  const dialog = (
    <DialogShell open={open} onOpenChange={setOpen} title="Invite teammates" footer={<button onClick={() => setOpen(false)}>Cancel</button>}>
      <input aria-label="Email 1" autoFocus />
    </DialogShell>
  );
  return (
    <>
      <button onClick={() => setOpen(true)}>Invite</button>
      <button>Elsewhere</button>
      {mounted ? dialog : open && dialog}
    </>
  );
}

describe("a dialog whose field takes the focus as it opens", () => {
  it.each([
    { mounted: false, close: "Escape" },
    { mounted: false, close: "Cancel" },
    { mounted: false, close: "Close" },
    { mounted: true, close: "Escape" },
    { mounted: true, close: "Cancel" },
  ])("gives the focus back to its opener (kept mounted $mounted, closed by $close)", async ({ mounted, close }) => {
    const user = userEvent.setup();
    render(<Harness mounted={mounted} />);
    const opener = screen.getByRole("button", { name: "Invite" });
    opener.focus();
    await user.keyboard("{Enter}");
    await waitFor(() => expect(screen.getByRole("textbox", { name: "Email 1" })).toHaveFocus());
    if (close === "Escape") await user.keyboard("{Escape}");
    else await user.click(screen.getByRole("button", { name: close }));
    await waitFor(() => expect(screen.queryByRole("dialog")).toBeNull());
    await waitFor(() => expect(opener).toHaveFocus());
  });
});

describe("where the focus goes as a dialog closes", () => {
  const setup = () => {
    document.body.innerHTML = `
      <div id="page"><button id="opener">Open</button><button id="other">Other</button><div inert><button id="inert">Behind</button></div></div>
      <div role="dialog" data-open id="outer"><button id="inner-opener">Inside</button></div>
      <div role="dialog" data-open id="popup"><input id="field"></div>`;
    const el = (id: string) => document.getElementById(id) as HTMLElement;
    return el;
  };
  it.each([
    { case: "no opener", opener: null, focus: "field", outer: false, want: true },
    { case: "the opener is gone", opener: "gone", focus: "field", outer: false, want: true },
    { case: "the opener is inert", opener: "inert", focus: "field", outer: false, want: true },
    { case: "focus still inside the popup", opener: "opener", focus: "field", outer: false, want: "opener" },
    { case: "focus lost to the page", opener: "opener", focus: "body", outer: false, want: "opener" },
    { case: "focus already moved on", opener: "opener", focus: "other", outer: false, want: false },
    { case: "opener behind another open dialog", opener: "opener", focus: "field", outer: true, want: true },
    { case: "opener inside the dialog beneath", opener: "inner-opener", focus: "field", outer: true, want: "inner-opener" },
  ])("$case", ({ opener, focus, outer, want }) => {
    const el = setup();
    if (!outer) el("outer").remove();
    const target = opener === "gone" ? document.createElement("button") : opener ? el(opener) : null;
    act(() => (focus === "body" ? (document.activeElement as HTMLElement | null)?.blur() : el(focus).focus()));
    const got = closingFocus(target, el("popup"));
    expect(typeof want === "string" ? got === el(want) : got).toBe(typeof want === "string" ? true : want);
  });
});
