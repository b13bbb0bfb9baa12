import { act, render, screen } from "@testing-library/react";
import { createMemoryRouter, RouterProvider } from "react-router";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeShell, type FakeShell } from "./lib/shell/testing/fake-shell";

let fake: FakeShell;

beforeEach(() => {
  localStorage.clear();
  vi.resetModules();
  fake = installFakeShell();
  // The runtime-configuration loader asks the service; answer it with no flags.
  vi.stubGlobal(
    "fetch",
    vi.fn(async () => new Response(JSON.stringify({ success: true, data: { config: {} } }), { headers: { "Content-Type": "application/json" } })),
  );
});

afterEach(() => {
  fake.uninstall();
  vi.unstubAllGlobals();
});

const sent = (command: string) => fake.calls.filter(([c]) => c === command).map(([, args]) => args);

async function renderRoot() {
  const [{ default: Root }, { runtimeConfigStore }, { cornerPopupStore }] = await Promise.all([
    import("./root"),
    import("./lib/flags"),
    import("./lib/shell"),
  ]);
  const router = createMemoryRouter([{ path: "/", element: <Root />, children: [{ index: true, element: <p>page</p> }] }]);
  render(<RouterProvider router={router} />);
  await screen.findByText("page");
  return { runtimeConfigStore, cornerPopupStore };
}

describe("root layout", () => {
  it("reports the network state to the shell at start and on every change", async () => {
    await renderRoot();
    act(() => {
      window.dispatchEvent(new Event("offline"));
    });
    await vi.waitFor(() => expect(sent("set_network_online")).toHaveLength(2));
  });

  it("switches the shell's ring listener on only with the ring-toast flag and the corner pop-up both on", async () => {
    const { runtimeConfigStore, cornerPopupStore } = await renderRoot();
    act(() => runtimeConfigStore.getState().setOverride("enable_desktop_ring_toast", true));
    act(() => cornerPopupStore.getState().setOn(false));
    act(() => cornerPopupStore.getState().setOn(true));
    act(() => runtimeConfigStore.getState().setOverride("enable_desktop_ring_toast", false));
    await vi.waitFor(() =>
      expect(sent("set_ring_listener")).toEqual([
        { enabled: false },
        { enabled: true },
        { enabled: false },
        { enabled: true },
        { enabled: false },
      ]),
    );
  });
});
