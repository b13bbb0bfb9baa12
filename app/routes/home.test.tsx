import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { ShellRing } from "../lib/shell/inbound-ring";
import { installFakeShell, type FakeShell } from "../lib/shell/testing/fake-shell";
import { installAcceptedRingSlot } from "../lib/shell/testing/accepted-ring-slot";

let fake: FakeShell;
let slot: ReturnType<typeof installAcceptedRingSlot>;

beforeEach(() => {
  vi.resetModules();
  fake = installFakeShell();
  slot = installAcceptedRingSlot(fake);
});

afterEach(() => {
  cleanup();
  fake.uninstall();
});

const ring: ShellRing = { ring_id: "r7", caller_name: "Ada", caller_number: "+15550100201", external_url: "http://127.0.0.1:9" };

async function renderHome() {
  const { default: Home } = await import("./home");
  render(<Home />);
}

// The home's calling engine answers the ring; jsdom, like the Linux shell's
// web view, has no WebRTC, so the answer ends in the explanation.
const answered = () => screen.findByText("Calls can't start here");

describe("home route", () => {
  it("counts the numbers the first sync stores while the home is on screen", async () => {
    const { syncPhoneNumberDetailsFromAPI } = await import("../lib/db/tables/phoneNumbers");
    const { default: Home } = await import("./home");
    render(<Home loaderData={{ phoneNumberCount: 0 }} />);
    expect(screen.getByText(/0 numbers/)).toBeInTheDocument();
    await act(() => syncPhoneNumberDetailsFromAPI([{ id: "pn1", team_id: "t1", phone_e164: "+15550100100" }]));
    await vi.waitFor(() => expect(screen.getByText(/· 1 number$/)).toBeInTheDocument());
  });

  it("shows the product name", async () => {
    await renderHome();
    expect(screen.getByRole("heading", { name: "Quillmere" })).toBeInTheDocument();
  });

  it("takes a ring accepted in the shell on mount and answers it through the calling engine", async () => {
    slot.put(ring);
    await renderHome();
    expect(await answered()).toBeInTheDocument();
  });

  it("takes again when the shell announces an accepted ring", async () => {
    await renderHome();
    await vi.waitFor(() => expect(fake.listenerCount("ring:accepted")).toBe(1));
    expect(screen.queryByText("Calls can't start here")).toBeNull();
    slot.put(ring);
    fake.emit("ring:accepted", ring);
    expect(await answered()).toBeInTheDocument();
    expect(fake.calls.filter(([command]) => command === "take_accepted_ring")).toHaveLength(2);
  });
});
