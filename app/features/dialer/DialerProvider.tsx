// The dialer for the whole signed-in home: the call window's open state and
// its shortcut, the requests other screens hand it, placing the confirmed
// number, and the page-wide call audio (ring tone, ringback, end tones).
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { useStore } from "zustand";
import { getLastOutboundNumber } from "../../lib/db/tables/callHistory";
import { logger } from "../../lib/log";
import { useGlobalShortcut } from "../../ui/foundations/useGlobalShortcut";
import { dialledE164 } from "../../lib/phone/dialledNumber";
import { useCall, useHomeCalling } from "../calls";
import { useContactNames } from "../contacts";
import { useCallAudio } from "./hooks/useCallAudio";
import { useDialerLines, type DialerLines } from "./hooks/useLines";
import { createEntryStore, EMPTY_READOUT, stripNumber, type EntryStore } from "./numberEntry";
import { recentCallsStore } from "./stores";

const log = logger.child({ module: "Dialer" });

export type DialerRequest =
  | { kind: "phone"; id: number; e164: string; fromPhoneNumberId?: string | null }
  | { kind: "teammate"; id: number; teammate: { userId: string; displayName: string } };

export interface StartCallOptions {
  fromPhoneNumberId?: string | null;
  float?: boolean;
}

export interface DialerContextValue {
  isOpen: boolean;
  open(): void;
  toggle(): void;
  close(): void;
  startCall(e164: string, options?: StartCallOptions): void;
  callTeammate(teammate: { userId: string; displayName: string }): void;
  /** Bumped when a call started elsewhere wants the window floating and minimized. */
  floatToken: number;
  /** Quiets the ring tone until this ringing ends (the window collapsed the incoming screen). */
  silenceRing(): void;
  entry: EntryStore;
  lines: DialerLines;
  /** Call or Enter: redial when empty, else confirm the number. */
  confirm(): Promise<void>;
  /** A contact's number: shown and confirmed. */
  dial(e164: string): void;
  paste(): Promise<void>;
  /** Number → contact name, read once for the whole dialer. */
  contactNames: ReadonlyMap<string, string>;
}

const DialerContext = createContext<DialerContextValue | null>(null);

export function useDialerContext(): DialerContextValue {
  const value = useContext(DialerContext);
  if (!value) throw new Error("useDialerContext must be used within DialerProvider");
  return value;
}

/** The dialer's context when a provider is there (components shared with screens outside the home). */
export function useOptionalDialer(): DialerContextValue | null {
  return useContext(DialerContext);
}

export interface DialerProviderProps {
  children: ReactNode;
  readClipboard?: () => Promise<string>;
  lastOutboundNumber?: () => Promise<string | null>;
}

const browserClipboard = () => navigator.clipboard.readText();

export function DialerProvider({ children, readClipboard = browserClipboard, lastOutboundNumber = getLastOutboundNumber }: DialerProviderProps) {
  const calling = useHomeCalling();
  const call = useCall(calling.client);
  const [entry] = useState(createEntryStore);
  const lines = useDialerLines();
  const names = useContactNames();
  const [isOpen, setOpen] = useState(false);
  const [floatToken, setFloatToken] = useState(0);
  const [request, setRequest] = useState<DialerRequest | null>(null);
  const requestIds = useRef(0);
  const openRef = useRef(isOpen);
  openRef.current = isOpen;

  const open = useCallback(() => {
    // Every opening starts from an empty number.
    if (!openRef.current) entry.reset();
    openRef.current = true;
    setOpen(true);
  }, [entry]);
  const close = useCallback(() => {
    openRef.current = false;
    setOpen(false);
  }, []);
  const toggle = useCallback(() => (openRef.current ? close() : open()), [open, close]);
  useGlobalShortcut("mod+d", toggle);

  const startCall = useCallback(
    (e164: string, options: StartCallOptions = {}) => {
      open();
      if (options.float) setFloatToken((t) => t + 1);
      requestIds.current += 1;
      setRequest({ kind: "phone", id: requestIds.current, e164, fromPhoneNumberId: options.fromPhoneNumberId ?? null });
    },
    [open],
  );
  const callTeammate = useCallback(
    (teammate: { userId: string; displayName: string }) => {
      open();
      setFloatToken((t) => t + 1);
      requestIds.current += 1;
      setRequest({ kind: "teammate", id: requestIds.current, teammate });
    },
    [open],
  );

  // Requests: a phone request waits only for the lines; a teammate call starts at once.
  const { lines: lineList, select } = lines;
  useEffect(() => {
    if (!request) return;
    setRequest(null);
    if (request.kind === "teammate") {
      entry.setState({ text: "", pending: false, fieldError: null, readout: { ...EMPTY_READOUT, name: request.teammate.displayName }, waitingForCall: true });
      // The call window shows the teammate, not whoever it showed last (a call under way keeps its own).
      if (!call.isActive) calling.showReadout({ number: "", name: request.teammate.displayName });
      void call.callTeammate(request.teammate);
      return;
    }
    const named = request.fromPhoneNumberId ? lineList.find((l) => l.id === request.fromPhoneNumberId) : undefined;
    if (named) select(named.e164);
    entry.dialNumber(request.e164, dialledE164(request.e164, named?.e164 ?? lines.selected?.e164));
  }, [request, entry, lineList, select, lines.selected, call, calling]);

  // Placing: the confirmed number once a line exists.
  const pending = useStore(entry, (s) => s.pending);
  const line = lines.selected;
  const { makeOutboundCall } = call;
  useEffect(() => {
    if (!pending || !line) return;
    const { text } = entry.getState();
    const e164 = dialledE164(text, line.e164);
    if (!e164) {
      entry.rejected();
      return;
    }
    if (call.isActive) {
      // The engine refuses a second call; the confirmation is spent all the same.
      entry.clearPending();
      return;
    }
    const name = names.get(e164) ?? "";
    entry.placed({ ...EMPTY_READOUT, number: e164, name });
    calling.showReadout({ number: e164, name });
    const conn = calling.client.store.conn;
    conn.to = { e164Number: e164, displayName: name || undefined };
    conn.from = { e164Number: line.e164 };
    log.info("Placing a call");
    void makeOutboundCall();
    recentCallsStore.getState().record(e164);
  }, [pending, line, entry, call.isActive, names, calling, makeOutboundCall]);

  const confirm = useCallback(async () => {
    const { text } = entry.getState();
    if (!text) {
      const last = await lastOutboundNumber().catch(() => null);
      if (!last) return;
      entry.setNumber(dialledE164(last, line?.e164) ?? last);
      return;
    }
    entry.confirm(dialledE164(text, line?.e164));
  }, [entry, lastOutboundNumber, line]);

  const dial = useCallback((e164: string) => entry.dialNumber(e164, dialledE164(e164, line?.e164)), [entry, line]);

  const paste = useCallback(async () => {
    let text: string;
    try {
      text = await readClipboard();
    } catch {
      return;
    }
    const stripped = stripNumber(text ?? "");
    if (stripped) entry.setNumber(stripped);
  }, [entry, readClipboard]);

  const audio = useCallAudio({ call, isOpen, open, close });

  const value = useMemo<DialerContextValue>(
    () => ({
      isOpen,
      open,
      toggle,
      close,
      startCall,
      callTeammate,
      floatToken,
      silenceRing: audio.silenceRing,
      entry,
      lines,
      confirm,
      dial,
      paste,
      contactNames: names,
    }),
    [isOpen, open, toggle, close, startCall, callTeammate, floatToken, audio.silenceRing, entry, lines, confirm, dial, paste, names],
  );
  return <DialerContext.Provider value={value}>{children}</DialerContext.Provider>;
}
