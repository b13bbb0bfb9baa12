import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { ShellRing } from "../lib/shell/inbound-ring";
import { installFakeShell, type FakeShell } from "../lib/shell/testing/fake-shell";
import { installAcceptedRingSlot } from "../lib/shell/testing/accepted-ring-slot";

let fake: FakeShell;
let slot: ReturnType<typeof installAcceptedRingSlot>;

// The home imports most of the pages. Loading that graph the first time is
// most of a run's work and takes long on a busy machine, so it happens once
// here, with room of its own; each case then evaluates the loaded modules
// afresh (resetModules) in well under a second.
beforeAll(async () => {
  await import("./home");
}, 120_000);

// Waits on the local database and the screens it feeds, which a busy machine slows.
const BUSY = { timeout: 10_000 };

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
  // The home fetches its members and profile through the page's query client.
  render(
    <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>
      <Home />
    </QueryClientProvider>,
  );
}

// The home's calling engine answers the ring; jsdom, like the Linux shell's
// web view, has no WebRTC, so the answer ends in the explanation.
const answered = () => screen.findByText("Calls can't start here", {}, BUSY);

describe("home route", () => {
  it("lists a number the first sync stores while the home is on screen", async () => {
    const { syncPhoneNumberDetailsFromAPI } = await import("../lib/db/tables/phoneNumbers");
    const { syncTeamUsersFromSync } = await import("../lib/db/tables/teamUsers");
    await renderHome();
    expect(screen.queryByRole("button", { name: /Front desk/ })).toBeNull();
    await act(async () => {
      await syncTeamUsersFromSync([{ id: "tu1", team_id: "t1", user_id: "u1", email: "a@example.test", role: "owner" }]);
      await syncPhoneNumberDetailsFromAPI([{ id: "pn1", team_id: "t1", phone_number: "+15550100100", name: "Front desk" }]);
    });
    await vi.waitFor(() => expect(screen.getByRole("button", { name: /Front desk/ })).toBeInTheDocument(), BUSY);
  });

  it("takes a ring accepted in the shell on mount and answers it through the calling engine", async () => {
    slot.put(ring);
    await renderHome();
    expect(await answered()).toBeInTheDocument();
  });

  it("takes again when the shell announces an accepted ring", async () => {
    await renderHome();
    await vi.waitFor(() => expect(fake.listenerCount("ring:accepted")).toBe(1), BUSY);
    expect(screen.queryByText("Calls can't start here")).toBeNull();
    slot.put(ring);
    fake.emit("ring:accepted", ring);
    expect(await answered()).toBeInTheDocument();
    expect(fake.calls.filter(([command]) => command === "take_accepted_ring")).toHaveLength(2);
  });
});
