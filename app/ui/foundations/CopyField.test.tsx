import { act, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { CopyField } from "./CopyField";
import { currentToast } from "./toastStore";

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

function clipboard(writeText: () => Promise<void>) {
  vi.stubGlobal("navigator", { ...navigator, clipboard: { writeText: vi.fn(writeText) } });
}

describe("CopyField", () => {
  it("reads Copied for 1,500 ms after a copy", async () => {
    vi.useFakeTimers();
    clipboard(() => Promise.resolve());
    render(<CopyField label="Send your calls to" value="t-1.trunks.test" />);
    await act(async () => void fireEvent.click(screen.getByRole("button", { name: "Copy" })));
    expect(screen.getByRole("button", { name: "Copied" })).toBeTruthy();
    act(() => void vi.advanceTimersByTime(1499));
    expect(screen.getByRole("button", { name: "Copied" })).toBeTruthy();
    act(() => void vi.advanceTimersByTime(1));
    expect(screen.getByRole("button", { name: "Copy" })).toBeTruthy();
  });

  it("keeps the value on screen and asks for a copy by hand when the clipboard refuses", async () => {
    clipboard(() => Promise.reject(new Error("denied")));
    render(<CopyField label="Allow this address" value="198.51.100.20" />);
    await act(async () => void fireEvent.click(screen.getByRole("button", { name: "Copy" })));
    expect(currentToast()?.message).toBe("Could not copy. Select the text and copy it by hand.");
    expect(screen.getByText("198.51.100.20")).toBeTruthy();
  });

  it("says Loading… until the value is known", () => {
    render(<CopyField label="Allow this address" value="" />);
    expect(screen.getByText("Loading…")).toBeTruthy();
    expect((screen.getByRole("button", { name: "Copy" }) as HTMLButtonElement).disabled).toBe(true);
  });
});
