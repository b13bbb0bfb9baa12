import { act, fireEvent, render, renderHook } from "@testing-library/react";
import { useSyncExternalStore, type ReactNode } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import type { DialerLine } from "./lines";

// The engine, the audio and the database are stand-ins here: what is under
// test is what the provider asks of them.
const engine = vi.hoisted(() => {
  const state = { isActive: false, inboundRings: [] as unknown[], callState: "idle", answered: false, callKind: "pstn", endCause: null };
  return {
    state,
    conn: { to: undefined as unknown, from: undefined as unknown },
    placed: [] as Array<{ to: unknown; from: unknown }>,
    teammates: [] as unknown[],
    readouts: [] as unknown[],
  };
});
vi.mock("../calls", () => ({
  useHomeCalling: () => ({ client: { store: { conn: engine.conn } }, showReadout: (r: unknown) => void engine.readouts.push(r) }),
  useCall: () => ({
    ...engine.state,
    makeOutboundCall: async () => void engine.placed.push({ to: engine.conn.to, from: engine.conn.from }),
    callTeammate: async (t: unknown) => void engine.teammates.push(t),
  }),
}));
vi.mock("./hooks/useCallAudio", () => ({ useCallAudio: () => ({ silenceRing: () => undefined, ringing: false }) }));
const names = vi.hoisted(() => new Map([["+442079460123", "Ada Lovell"]]));
vi.mock("../contacts", () => ({ useContactNames: () => names }));

const lineState = vi.hoisted(() => {
  let lines: DialerLine[] = [];
  let selected: string | null = null;
  let snapshot: { lines: DialerLine[]; selected: string | null } = { lines, selected };
  const listeners = new Set<() => void>();
  const emit = () => {
    snapshot = { lines, selected };
    listeners.forEach((l) => l());
  };
  return {
    set(next: DialerLine[]) {
      lines = next;
      if (!lines.some((l) => l.e164 === selected)) selected = lines[0]?.e164 ?? selected;
      emit();
    },
    subscribe: (l: () => void) => (listeners.add(l), () => void listeners.delete(l)),
    get: () => snapshot,
    select(e164: string) {
      selected = e164;
      emit();
    },
  };
});
vi.mock("./hooks/useLines", () => ({
  useDialerLines: () => {
    const { lines, selected } = useSyncExternalStore(lineState.subscribe, lineState.get);
    return { lines, loaded: true, selected: lines.find((l) => l.e164 === selected) ?? lines[0] ?? null, select: lineState.select };
  },
}));

const { DialerProvider, useDialerContext } = await import("./DialerProvider");
const { recentCallsStore } = await import("./stores");
const { INVALID_NUMBER_TEXT } = await import("./numberEntry");

const LINES: DialerLine[] = [
  { id: "pn_main", e164: "+442079460100", name: "Main", display: "020 7946 0100", whatsapp: false },
  { id: "pn_support", e164: "+442079460110", name: "Support", display: "020 7946 0110", whatsapp: false },
];

function setup(options: { clipboard?: () => Promise<string>; last?: string | null } = {}) {
  const wrapper = ({ children }: { children: ReactNode }) => (
    <DialerProvider readClipboard={options.clipboard ?? (async () => "")} lastOutboundNumber={async () => options.last ?? null}>
      {children}
    </DialerProvider>
  );
  return renderHook(() => useDialerContext(), { wrapper });
}

beforeEach(() => {
  engine.placed.length = 0;
  engine.teammates.length = 0;
  engine.readouts.length = 0;
  engine.state.isActive = false;
  engine.conn.to = engine.conn.from = undefined;
  recentCallsStore.setState({ recents: [] });
  act(() => lineState.set(LINES));
  act(() => lineState.select(LINES[0]!.e164));
});

describe("the dialer provider", () => {
  it("fails outside the provider", () => {
    vi.spyOn(console, "error").mockImplementation(() => undefined);
    expect(() => renderHook(() => useDialerContext())).toThrow("useDialerContext must be used within DialerProvider");
  });

  it("Call places the confirmed number once, from the selected line, and records it", async () => {
    const { result } = setup();
    act(() => result.current.open());
    act(() => result.current.entry.setNumber("02079460123"));
    await act(() => result.current.confirm());
    expect(engine.placed).toEqual([{ to: { e164Number: "+442079460123", displayName: "Ada Lovell" }, from: { e164Number: "+442079460100" } }]);
    expect(result.current.entry.getState()).toMatchObject({ pending: false, waitingForCall: true, readout: { number: "+442079460123", name: "Ada Lovell" } });
    expect(recentCallsStore.getState().recents).toEqual(["+442079460123"]);
    // The call window shows the dialled call, whoever it showed before.
    expect(engine.readouts).toEqual([{ number: "+442079460123", name: "Ada Lovell" }]);
  });

  it("an incomplete number gets a field error and is not placed when its digits are typed later", async () => {
    const { result } = setup();
    act(() => result.current.entry.setNumber("0207946012"));
    await act(() => result.current.confirm());
    expect(result.current.entry.getState().fieldError).toBe(INVALID_NUMBER_TEXT);
    act(() => result.current.entry.append("3"));
    expect(engine.placed).toEqual([]);
    expect(result.current.entry.getState()).toMatchObject({ pending: false, fieldError: null });
  });

  it("a request from another screen waits for the lines, then places once", async () => {
    act(() => lineState.set([]));
    const { result } = setup();
    act(() => result.current.startCall("+442079460123", { fromPhoneNumberId: "pn_support" }));
    expect(result.current.isOpen).toBe(true);
    expect(engine.placed).toEqual([]);
    act(() => lineState.set(LINES));
    expect(engine.placed).toHaveLength(1);
    expect(engine.placed[0]!.to).toEqual({ e164Number: "+442079460123", displayName: "Ada Lovell" });
    act(() => lineState.set([...LINES]));
    expect(engine.placed).toHaveLength(1);
  });

  it.each([
    ["names a listed line: that line", "pn_support", "+442079460110"],
    ["names no listed line: the selected line stays", "pn_gone", "+442079460100"],
  ])("a request that %s", async (_, fromId, from) => {
    const { result } = setup();
    act(() => result.current.startCall("+442079460123", { fromPhoneNumberId: fromId }));
    expect(engine.placed.map((p) => p.from)).toEqual([{ e164Number: from }]);
  });

  it("float bumps the float token; a teammate call always does and starts at once", () => {
    const { result } = setup();
    act(() => result.current.startCall("+442079460123"));
    expect(result.current.floatToken).toBe(0);
    act(() => result.current.startCall("+442079460123", { float: true }));
    expect(result.current.floatToken).toBe(1);
    act(() => result.current.callTeammate({ userId: "usr_sam", displayName: "Sam" }));
    expect(result.current.floatToken).toBe(2);
    expect(engine.teammates).toEqual([{ userId: "usr_sam", displayName: "Sam" }]);
    expect(result.current.entry.getState().readout).toMatchObject({ number: "", name: "Sam" });
    expect(engine.readouts.at(-1)).toEqual({ number: "", name: "Sam" });
  });

  it("while a call runs, a confirmation is spent without placing", async () => {
    engine.state.isActive = true;
    const { result } = setup();
    act(() => result.current.dial("+442079460123"));
    expect(engine.placed).toEqual([]);
    expect(result.current.entry.getState().pending).toBe(false);
  });

  it.each<[string | null, string]>([
    ["+442079460999", "+442079460999"],
    [null, ""],
  ])("Call with an empty number fills in the last number called (%s)", async (last, shown) => {
    const { result } = setup({ last });
    await act(() => result.current.confirm());
    expect(result.current.entry.getState()).toMatchObject({ text: shown, pending: false });
    expect(engine.placed).toEqual([]);
  });

  it.each<[string, () => Promise<string>, string]>([
    ["a number with words", async () => "(555) 010-9999 ext", "5550109999"],
    ["no digits at all keeps the number", async () => "hello", "12"],
    ["a refused clipboard keeps the number", async () => Promise.reject(new Error("denied")), "12"],
  ])("paste: %s", async (_, clipboard, text) => {
    const { result } = setup({ clipboard });
    act(() => result.current.entry.setNumber("12"));
    await act(() => result.current.paste());
    expect(result.current.entry.getState().text).toBe(text);
  });

  it("mod+d toggles the window, and every opening starts from an empty number", () => {
    const { result } = setup();
    fireEvent.keyDown(window, { key: "d", ctrlKey: true });
    expect(result.current.isOpen).toBe(true);
    act(() => result.current.entry.setNumber("123"));
    fireEvent.keyDown(window, { key: "d", ctrlKey: true });
    expect(result.current.isOpen).toBe(false);
    act(() => result.current.open());
    expect(result.current.entry.getState().text).toBe("");
  });
});

describe("consumers", () => {
  it("read the context inside the provider", () => {
    function Consumer() {
      return <span>{useDialerContext().isOpen ? "open" : "closed"}</span>;
    }
    const view = render(
      <DialerProvider>
        <Consumer />
      </DialerProvider>,
    );
    expect(view.getByText("closed")).toBeTruthy();
  });
});
