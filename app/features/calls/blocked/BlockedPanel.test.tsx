import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { registerSettingsOpener } from "../../../lib/settings";
import { registerDocumentsOpener } from "../../../lib/verification";
import type { CallError, MicPermission } from "../engine/types";
import { BlockedPanel } from "./BlockedPanel";

afterEach(cleanup);

const error = (code: string, detail = `detail of ${code}`): CallError => ({ code, title: `title of ${code}`, detail });
const mic = (permission: MicPermission | Promise<MicPermission>, request: CallError | null = null) => ({
  permission: vi.fn(async () => permission),
  request: vi.fn(async () => request),
});
const owner = { canManageBilling: true, canManageNumbers: true };
const member = { canManageBilling: false, canManageNumbers: false };

function show(props: Partial<Parameters<typeof BlockedPanel>[0]> & { error: CallError }) {
  const dismiss = vi.fn();
  render(<BlockedPanel number="+15550109999" dismiss={dismiss} mic={mic("prompt")} permissions={owner} host="browser" {...props} />);
  return dismiss;
}

const buttons = () => screen.getAllByRole("button").map((b) => b.textContent);

describe("the blocked panel", () => {
  it("Add funds dismisses and opens the settings on billing", () => {
    const open = vi.fn();
    const unregister = registerSettingsOpener(open);
    const dismiss = show({ error: error("insufficient_funds") });
    expect(screen.getByText("detail of insufficient_funds")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Add funds" }));
    expect(dismiss).toHaveBeenCalledTimes(1);
    expect(open).toHaveBeenCalledWith("billing", undefined, undefined);
    unregister();
  });

  it("a member sees the ask-admin text and only Dismiss", () => {
    show({ error: error("insufficient_funds"), permissions: member });
    expect(screen.getByText("Your team is out of balance. Ask an admin to add funds, then try again.")).toBeTruthy();
    expect(buttons()).toEqual(["Dismiss"]);
  });

  it("offers Upload documents only once the verification banner registered its opener", () => {
    show({ error: error("unverified_limit") });
    expect(buttons()).toEqual(["Dismiss"]);
    const open = vi.fn();
    let unregister = () => {};
    act(() => {
      unregister = registerDocumentsOpener(open);
    });
    fireEvent.click(screen.getByRole("button", { name: "Upload documents" }));
    expect(open).toHaveBeenCalledTimes(1);
    act(() => unregister());
    expect(screen.queryByRole("button", { name: "Upload documents" })).toBeNull();
  });

  it.each<[MicPermission, string, string[]]>([
    ["denied", "Your browser is blocking the microphone. Allow it for this site in the address bar, then try again.", ["Dismiss"]],
    ["granted", "Your computer is blocking the microphone for this browser. Allow it in your privacy settings, then try again.", ["Dismiss"]],
    ["prompt", "detail of mic_blocked", ["Allow microphone", "Dismiss"]],
    ["unknown", "detail of mic_blocked", ["Allow microphone", "Dismiss"]],
  ])("a blocked microphone with permission %s", async (permission, text, shown) => {
    show({ error: error("mic_blocked"), mic: mic(permission) });
    // "prompt" and "unknown" show the detail while the permission is pending
    // too, so wait for the buttons the answer brings rather than the text.
    await screen.findByText(text);
    await waitFor(() => expect(buttons()).toEqual(shown));
  });

  it("explains with the detail while the permission is still pending", () => {
    show({ error: error("mic_blocked"), mic: mic(new Promise<MicPermission>(() => {})) });
    expect(screen.getByText("detail of mic_blocked")).toBeTruthy();
    expect(buttons()).toEqual(["Dismiss"]);
  });

  it("a failed Allow microphone switches to the denied text; a granted one dismisses", async () => {
    show({ error: error("mic_blocked"), mic: mic("prompt", error("mic_blocked")) });
    fireEvent.click(await screen.findByRole("button", { name: "Allow microphone" }));
    await screen.findByText("Your browser is blocking the microphone. Allow it for this site in the address bar, then try again.");
    expect(buttons()).toEqual(["Dismiss"]);
    cleanup();

    const dismiss = show({ error: error("mic_blocked"), mic: mic("prompt", null) });
    fireEvent.click(await screen.findByRole("button", { name: "Allow microphone" }));
    await vi.waitFor(() => expect(dismiss).toHaveBeenCalledTimes(1));
  });

  it("says calls can't start in a window without call audio", () => {
    show({ error: { code: "calls_unsupported", title: "Calls can't start here", detail: "This window can't carry call audio." } });
    expect(screen.getByText("Calls can't start here")).toBeTruthy();
    expect(screen.getByText("This window can't carry call audio.")).toBeTruthy();
    expect(buttons()).toEqual(["Dismiss"]);
  });
});
