import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { copyAndSay } from "./clipboard";
import { currentToast, dismissToast } from "./toastStore";

const said = { copied: "Number copied", refused: "Could not copy. Select the number and copy it by hand." };

beforeEach(() => {
  const shown = currentToast();
  if (shown) dismissToast(shown.id);
});
afterEach(() => vi.unstubAllGlobals());

describe("copying with a toast", () => {
  it.each([
    ["a clipboard that takes it", { writeText: () => Promise.resolve() }, said, true, { tone: "success", message: "Number copied" }],
    ["a clipboard that refuses", { writeText: () => Promise.reject(new Error("denied")) }, said, false, { tone: "error", message: said.refused }],
    ["a page without a clipboard", undefined, said, false, { tone: "error", message: said.refused }],
    ["a screen that shows the copy itself", { writeText: () => Promise.resolve() }, { refused: said.refused }, true, null],
  ])("%s", async (_name, clipboard, words, copied, toast) => {
    const writeText = clipboard && vi.fn(clipboard.writeText);
    vi.stubGlobal("navigator", { ...navigator, clipboard: writeText ? { writeText } : undefined });
    expect(await copyAndSay("+14155550123", words)).toBe(copied);
    if (writeText) expect(writeText).toHaveBeenCalledWith("+14155550123");
    expect(currentToast()).toEqual(toast && expect.objectContaining(toast));
  });
});
