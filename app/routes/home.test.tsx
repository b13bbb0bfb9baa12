import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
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
  const shell = await import("../lib/shell");
  const presented = vi.fn();
  shell.registerAcceptedRingPresenter(presented);
  // The home fetches its members and profile through the page's query client.
  render(
    <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>
      <Home />
    </QueryClientProvider>,
  );
  return presented;
}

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
    await vi.waitFor(() => expect(screen.getByRole("button", { name: /Front desk/ })).toBeInTheDocument());
  });

  it("takes a ring accepted in the shell on mount and hands it to the ring presenter", async () => {
    slot.put(ring);
    const presented = await renderHome();
    await vi.waitFor(() => expect(presented).toHaveBeenCalledTimes(1));
    expect(presented.mock.calls[0]?.[0]).toMatchObject({ ringId: "r7", callerName: "Ada", nodeUrl: "http://127.0.0.1:9", legSetup: "after_answer" });
  });

  it("takes again when the shell announces an accepted ring", async () => {
    const presented = await renderHome();
    await vi.waitFor(() => expect(fake.listenerCount("ring:accepted")).toBe(1));
    slot.put(ring);
    fake.emit("ring:accepted", ring);
    await vi.waitFor(() => expect(presented).toHaveBeenCalledTimes(1));
    expect(fake.calls.filter(([command]) => command === "take_accepted_ring")).toHaveLength(2);
  });
});
