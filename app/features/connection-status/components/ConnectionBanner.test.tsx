import { act, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { runtimeConfigStore } from "../../../lib/flags";
import { manualTimers } from "../../../lib/realtime/manualTimers";
import { createSyncStatus } from "../../../lib/sync/syncStatus";
import { ConnectionMonitor } from "../connectionMonitor";
import { ConnectionBanner } from "./ConnectionBanner";
import { ConnectionStatusRow } from "./ConnectionStatusRow";

function setup() {
  const status = createSyncStatus();
  const reconnect = vi.fn();
  const reload = vi.fn();
  const monitor = new ConnectionMonitor({ status, isOnline: () => true, events: null, timers: manualTimers(0), reconnect, reload });
  return { status, monitor, reconnect, reload };
}

afterEach(() => runtimeConfigStore.getState().reset());

describe("connection banner and status row", () => {
  it("shows nothing with the flag off, even when sync halted", () => {
    const { status, monitor } = setup();
    render(
      <>
        <ConnectionBanner monitor={monitor} />
        <ConnectionStatusRow monitor={monitor} />
      </>,
    );
    act(() => status.set({ phase: "halted" }));
    expect(screen.queryByRole("status")).toBeNull();
    expect(screen.queryByText("Not updating")).toBeNull();
  });

  it("offers Try again and Reload after a halt, and the row's card", async () => {
    runtimeConfigStore.getState().setConfig({ enable_connection_status_web: true });
    const { status, monitor, reconnect, reload } = setup();
    render(
      <>
        <ConnectionBanner monitor={monitor} />
        <ConnectionStatusRow monitor={monitor} />
      </>,
    );
    act(() => status.set({ phase: "halted" }));
    expect(screen.getByRole("status")).toHaveTextContent(
      "This tab stopped updating. Something went wrong while syncing. Reload to get back in sync.",
    );
    const user = userEvent.setup();
    await user.click(screen.getByRole("button", { name: "Try again" }));
    expect(reconnect).toHaveBeenCalledOnce();
    await user.click(screen.getByRole("button", { name: /Not updating/ }));
    expect(screen.getByRole("dialog", { name: "Not updating" })).toHaveTextContent("Lost connection");
    expect(screen.getByRole("dialog")).not.toHaveTextContent("Next try");
    for (const button of screen.getAllByRole("button", { name: "Reload" })) await user.click(button);
    expect(reload).toHaveBeenCalledTimes(2);
  });
});
