import { beforeEach, describe, expect, it, vi } from "vitest";
import { isEditableTarget } from "../../ui/foundations/useGlobalShortcut";
import { recentContacts, nearEnd } from "./contactsPaging";
import { handleDialKey } from "./hooks/useDialKeys";
import { keypadSize, UNMEASURED_KEYPAD } from "./keypad";
import { linesFromRows, reconcileSelection, selectedLine } from "./lines";
import { createEntryStore, INVALID_NUMBER_TEXT, stripNumber } from "./numberEntry";
import { recentCallsStore, selectedLineStore, withRecent } from "./stores";
import { resetRegisteredStores } from "../../lib/stores/sign-out-reset";

describe("recent outbound numbers", () => {
  it("eleven numbers called in turn leave the ten latest, newest first; calling an older one moves it to the front", () => {
    let recents: string[] = [];
    const numbers = Array.from({ length: 11 }, (_, i) => `+4420794600${String(i).padStart(2, "0")}`);
    for (const n of numbers) recents = withRecent(recents, n);
    expect(recents).toEqual([...numbers].reverse().slice(0, 10));
    recents = withRecent(recents, numbers[3]!);
    expect(recents[0]).toBe(numbers[3]);
    expect(recents).toHaveLength(10);
    expect(new Set(recents).size).toBe(10);
  });

  it("both stores are written under their keys and go back to empty at sign-out", () => {
    selectedLineStore.getState().select("+15550100110");
    recentCallsStore.getState().record("+442079460123");
    expect(JSON.parse(localStorage.getItem("selected_outbound_number")!)).toEqual({ state: { selected: "+15550100110" }, version: 0 });
    expect(JSON.parse(localStorage.getItem("recent_outbound_calls")!)).toEqual({ state: { recents: ["+442079460123"] }, version: 0 });
    resetRegisteredStores();
    expect(selectedLineStore.getState().selected).toBeNull();
    expect(recentCallsStore.getState().recents).toEqual([]);
  });
});

describe("lines", () => {
  const lines = linesFromRows([
    { serverId: "pn_1", phoneNumber: "+15550100100", name: "  Main  ", emoji: "📞", channel: "voice" },
    { serverId: "pn_2", phoneNumber: "+15550100110", name: "   ", channel: "voice" },
    { serverId: "pn_3", phoneNumber: "+15550100120", name: "Chat", channel: "whatsapp" },
  ]);

  it("take the trimmed name, else \"Number\"", () => {
    expect(lines.map((l) => [l.id, l.name, l.whatsapp])).toEqual([
      ["pn_1", "Main", false],
      ["pn_2", "Number", false],
      ["pn_3", "Chat", true],
    ]);
    expect(lines[0]!.emoji).toBe("📞");
    expect("emoji" in lines[1]!).toBe(false);
  });

  it.each<[string | null, string | null, string | null]>([
    ["+15550100110", "+15550100110", "pn_2"],
    ["+19999999999", "+15550100100", "pn_1"],
    [null, "+15550100100", "pn_1"],
  ])("stored %s: the selection becomes %s and the record is %s", (stored, next, id) => {
    expect(reconcileSelection(lines, stored)).toBe(next);
    expect(selectedLine(lines, stored)?.id).toBe(id);
  });

  it("without lines the stored choice is kept and nothing is selected", () => {
    expect(reconcileSelection([], "+15550100110")).toBe("+15550100110");
    expect(selectedLine([], "+15550100110")).toBeNull();
  });
});

describe("keypad sizing", () => {
  it.each<[number, number, number]>([
    [410, 700, 76],
    [410, 380, 55],
    [300, 300, 44],
    [160, 700, 44],
    [500, 480, 70],
  ])("a %s × %s frame gives %s px buttons that fit", (width, height, button) => {
    const size = keypadSize(width, height);
    expect(size.button).toBe(button);
    expect(size.gap).toBe(Math.round(0.36 * button));
    expect(size.digitFont).toBe(Math.round(0.36 * button));
    expect(size.lettersFont).toBe(Math.round(0.18 * button));
    if (button > 44) {
      expect(5 * button + 4 * size.gap + 24).toBeLessThanOrEqual(height);
      expect(3 * button + 2 * size.gap).toBeLessThanOrEqual(width);
    }
  });

  it("before measuring, the keypad uses its fixed sizes", () => expect(UNMEASURED_KEYPAD).toEqual({ button: 55, gap: 20, digitFont: 20, lettersFont: 10 }));
});

describe("number entry", () => {
  let entry: ReturnType<typeof createEntryStore>;
  beforeEach(() => (entry = createEntryStore()));

  it.each([
    ["(555) 010-9999 ext", "5550109999"],
    ["+44 20 7946 0123", "+442079460123"],
    ["*72# abc", "*72#"],
  ])("typing %s keeps %s", (typed, kept) => {
    entry.setNumber(typed);
    expect(entry.getState().text).toBe(kept);
  });

  it.each<[string, (e: ReturnType<typeof createEntryStore>) => void]>([
    ["typing", (e) => e.setNumber("+4420794601234")],
    ["a key", (e) => e.append("4")],
    ["Delete", (e) => e.remove()],
  ])("%s after Call takes the confirmation back", (_, edit) => {
    entry.setNumber("+442079460123");
    entry.confirm("+442079460123");
    expect(entry.getState().pending).toBe(true);
    edit(entry);
    expect(entry.getState()).toMatchObject({ pending: false, fieldError: null });
  });

  it("Call on a number that is not one says so, and the next edit clears it", () => {
    entry.setNumber("555");
    entry.confirm(null);
    expect(entry.getState()).toMatchObject({ pending: false, fieldError: INVALID_NUMBER_TEXT });
    entry.append("0");
    expect(entry.getState().fieldError).toBeNull();
  });

  it("reset empties the number and the readout", () => {
    entry.dialNumber("+442079460123", "+442079460123");
    entry.placed({ dtmf: "", number: "+442079460123", name: "Ada" });
    entry.reset();
    expect(entry.getState()).toMatchObject({ text: "", pending: false, waitingForCall: false, readout: { number: "", name: "", dtmf: "" } });
  });

  it("strips to digits, +, * and #", () => expect(stripNumber("a+1 (2)*3#-4.")).toBe("+12*3#4"));
});

describe("keys typed in the window", () => {
  const actions = () => ({ remove: vi.fn(), enter: vi.fn(), paste: vi.fn(), type: vi.fn(), tone: vi.fn() });
  const key = (k: string, extra: Partial<KeyboardEvent> = {}, target: EventTarget | null = document.body) =>
    ({ key: k, ctrlKey: false, metaKey: false, altKey: false, repeat: false, target, ...extra }) as unknown as KeyboardEvent;

  it.each<[string, Partial<KeyboardEvent>, string | null]>([
    ["Backspace", {}, "remove"],
    ["Enter", {}, "enter"],
    ["v", { ctrlKey: true }, "paste"],
    ["V", { metaKey: true }, "paste"],
    ["7", {}, "type"],
    ["+", {}, "type"],
    ["#", {}, "type"],
    ["7", { repeat: true }, null],
    ["a", {}, null],
    ["d", { ctrlKey: true }, null],
    ["1", { altKey: true }, null],
  ])("%s %o → %s", (k, extra, action) => {
    const a = actions();
    handleDialKey(key(k, extra), a);
    const called = Object.entries(a).filter(([name, fn]) => name !== "tone" && fn.mock.calls.length > 0).map(([name]) => name);
    expect(called).toEqual(action ? [action] : []);
    if (action === "type") expect(a.tone).toHaveBeenCalledWith(k);
  });

  it("Enter on a menu or on the button opening one is theirs", () => {
    const trigger = document.createElement("button");
    trigger.setAttribute("aria-haspopup", "menu");
    const item = document.createElement("div");
    item.setAttribute("role", "menuitemradio");
    const a = actions();
    expect(handleDialKey(key("Enter", {}, trigger), a)).toBe(false);
    expect(handleDialKey(key("Enter", {}, item), a)).toBe(false);
    const view = document.createElement("div");
    view.setAttribute("data-compose-view", "");
    const keypadKey = view.appendChild(document.createElement("button"));
    expect(handleDialKey(key("Enter", {}, keypadKey), a)).toBe(true);
    expect(a.enter).toHaveBeenCalledTimes(1);
  });

  it("Enter on a button outside the dial view (a panel over it) is that button's", () => {
    const a = actions();
    const dismiss = document.createElement("button");
    expect(handleDialKey(key("Enter", {}, dismiss), a)).toBe(false);
    expect(handleDialKey(key("Enter", {}, document.body), a)).toBe(true);
    expect(a.enter).toHaveBeenCalledTimes(1);
  });

  it("keys inside a text field are the field's own", () => {
    const input = document.createElement("input");
    document.body.append(input);
    const a = actions();
    expect(isEditableTarget(input)).toBe(true);
    expect(handleDialKey(key("Backspace", {}, input), a)).toBe(false);
    expect(handleDialKey(key("7", {}, input), a)).toBe(false);
    expect(a.remove).not.toHaveBeenCalled();
    input.remove();
  });
});

describe("the contacts beside the keypad", () => {
  const entries = [
    { id: "1", firstName: "Ada", lastName: "L", phoneE164: "+1", title: "Ada L" },
    { id: "2", firstName: "Bo", lastName: "", phoneE164: "+2", title: "Bo" },
  ];

  it("Recent holds the recent numbers that are contacts, in recent order, and nothing while searching", () => {
    expect(recentContacts(entries, ["+9", "+2", "+1"], "").map((e) => e.id)).toEqual(["2", "1"]);
    expect(recentContacts(entries, ["+2"], " bo ")).toEqual([]);
  });

  it.each([
    [{ scrollTop: 0, clientHeight: 400, scrollHeight: 1000 }, false],
    [{ scrollTop: 400, clientHeight: 400, scrollHeight: 1000 }, true],
    [{ scrollTop: 399, clientHeight: 400, scrollHeight: 1000 }, false],
  ])("%o is near the end: %s", (el, near) => expect(nearEnd(el)).toBe(near));
});
