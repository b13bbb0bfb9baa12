// The floating call window: centred as a dialog to dial or to take a ring,
// then the call view, floating above the page wherever the user flings it.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { useStore } from "zustand";
import { PlainButton } from "../../../ui/foundations/buttons";
import { cn } from "../../../ui/foundations/cn";
import { Icon } from "../../../ui/icons/Icon";
import { displayNumber } from "../../../ui/inputs/phone";
import { BlockedPanel } from "../blocked/BlockedPanel";
import { isBlockingError } from "../engine/callErrors";
import type { CallPlatform, CallSnapshot } from "../engine/types";
import { useCall } from "../engine/useCall";
import { useCallReadout, type HomeCalling } from "../hooks/useCallingClient";
import { CallView, LineChip, MoveHandle } from "./CallView";
import { FRAME_TRANSITION_MS, centredTop, shapeFor, shapeSize, type Size } from "./geometry";
import { describeIncoming, type OwnLineRow } from "./incoming";
import { IncomingScreen } from "./IncomingScreen";
import { useAutoClose } from "./lifecycle";
import { NotesPanel } from "./NotesPanel";
import { PlainCompose } from "./PlainCompose";
import { CallWindowActionsContext, type CallWindowActions } from "./windowActions";
import { incomingShown, type CallWindowStore, type DialRequest } from "./windowStore";

export interface CallWindowProps {
  calling: HomeCalling;
  store: CallWindowStore;
  /** The numbers the user calls from. */
  lines: readonly OwnLineRow[];
  permissions: { canManageBilling: boolean; canManageNumbers: boolean };
  mic: CallPlatform["mic"];
  request?: DialRequest | null;
  onRequestHandled?: () => void;
  /** Changes when a call started elsewhere wants the window floating and minimized. */
  floatToken?: number;
  onRingSilenced?: () => void;
  /** The dialer's compose view; a plain number entry without one. */
  compose?: (dial: (e164: string) => void) => ReactNode;
  /** The name of the contact with this number (E.164), or "". */
  contactName?: (e164: string) => string;
  /** The window's Accept, shared with the shell's take-over. */
  accept: (ring?: CallSnapshot["inboundRings"][number]) => void;
}

/**
 * The page's size. A window that loaded hidden (the desktop shell at login)
 * first reports nothing, so the size is read again whenever the page's own
 * box changes, not only on "resize".
 */
function useViewport(): Size {
  const read = () => ({ width: window.innerWidth, height: window.innerHeight });
  const [size, setSize] = useState(read);
  useEffect(() => {
    const update = () => setSize((last) => {
      const next = read();
      return next.width === last.width && next.height === last.height ? last : next;
    });
    update();
    window.addEventListener("resize", update);
    window.addEventListener("focus", update);
    const observer = typeof ResizeObserver === "function" ? new ResizeObserver(update) : null;
    observer?.observe(document.documentElement);
    return () => {
      window.removeEventListener("resize", update);
      window.removeEventListener("focus", update);
      observer?.disconnect();
    };
  }, []);
  return size;
}

const NOTES_KINDS = new Set(["pstn", "whatsapp"]);

export function CallWindow({ calling, store, lines, permissions, mic, request, onRequestHandled, floatToken = 0, onRingSilenced, compose, accept, contactName }: CallWindowProps) {
  const call = useCall(calling.client);
  const readout = useCallReadout(calling);
  const state = useStore(store);
  const viewport = useViewport();
  const frameRef = useRef<HTMLDivElement>(null);
  const [dialled, setDialled] = useState("");
  const [measuredHeight, setMeasuredHeight] = useState<number | null>(null);
  const controller = calling.client.controller;

  const ring = call.inboundRings[0] ?? null;
  useEffect(() => {
    store.getState().seeRing(ring);
  }, [store, ring, state.open]);

  const blocked = isBlockingError(call.error) ? call.error : null;
  const showIncoming = !blocked && incomingShown(state, ring !== null);
  const shownRing = ring ?? state.shownRing;

  // After dialling, the call view follows once the call leaves "idle" (unless it is blocked).
  useEffect(() => {
    if (!state.awaitingCall || call.callState === "idle") return;
    store.getState().awaitCall(false);
    if (!isBlockingError(calling.client.store.get().error)) store.getState().enterCall();
  }, [store, calling, state.awaitingCall, call.callState]);

  useEffect(() => setDialled(""), [state.openings]);

  const close = useCallback(() => {
    const current = store.getState();
    // Closing while a dial still waits for the call ends the attempt.
    if (current.awaitingCall) controller.endCall();
    current.close();
  }, [store, controller]);

  useAutoClose({ phase: state.phase, dialPending: state.awaitingCall, blocked: blocked !== null, notesOpen: state.notesOpen, snapshot: call }, close);

  const selectedLine = lines[0] ?? null;
  const dial = useCallback(
    (e164: string, fromPhoneNumberId?: string) => {
      const from = lines.find((l) => l.id === fromPhoneNumberId) ?? selectedLine;
      const conn = calling.client.store.conn;
      conn.to = { e164Number: e164 };
      conn.from = from ? { e164Number: from.e164 } : undefined;
      setDialled(e164);
      store.getState().awaitCall(true);
      void controller.startOutbound();
    },
    [calling, controller, lines, selectedLine, store],
  );

  // Requests from other screens: a number to call, or a teammate.
  // Each request is handled once, even if it is handed again before it is cleared.
  const handledRequest = useRef<DialRequest | null>(null);
  useEffect(() => {
    if (!request || !state.open || handledRequest.current === request) return;
    handledRequest.current = request;
    onRequestHandled?.();
    if ("teammate" in request) {
      setDialled("");
      store.getState().enterCall();
      void controller.startTeammate(request.teammate);
    } else {
      dial(request.e164, request.fromPhoneNumberId);
    }
  }, [request, state.open, onRequestHandled, dial, controller, store]);

  const lastToken = useRef(floatToken);
  useEffect(() => {
    if (floatToken === lastToken.current) return;
    lastToken.current = floatToken;
    if (store.getState().open) store.getState().floatMinimized(viewport);
  }, [floatToken, store, viewport]);

  const room = false;
  const shape = shapeFor({ dialPhase: state.phase === "dialpad" && !showIncoming && !blocked ? true : false, viewportWidth: viewport.width, notesOpen: state.notesOpen, room, minimized: state.minimized });
  // The full incoming screen and the blocked panel take the call shape; the collapsed ring is compact.
  const shapeName = showIncoming ? (state.minimized ? "minimized" : "call") : blocked && state.phase === "dialpad" ? "call" : shape;
  const size = shapeSize(shapeName, viewport);
  const frameSize: Size = { width: size.width, height: size.height ?? measuredHeight ?? 0 };

  useLayoutEffect(() => {
    if (size.height !== null || !frameRef.current) return;
    const element = frameRef.current;
    const observer = new ResizeObserver(() => setMeasuredHeight(element.offsetHeight));
    observer.observe(element);
    return () => observer.disconnect();
  }, [size.height]);

  useEffect(() => {
    store.getState().refit(frameSize, viewport);
  }, [store, frameSize.width, frameSize.height, viewport.width, viewport.height]); // eslint-disable-line react-hooks/exhaustive-deps

  // An instant change skips the transitions for the next two frames.
  useEffect(() => {
    if (!state.frame.instant) return;
    let second = 0;
    const first = requestAnimationFrame(() => {
      second = requestAnimationFrame(() => store.getState().settle());
    });
    return () => {
      cancelAnimationFrame(first);
      cancelAnimationFrame(second);
    };
  }, [store, state.frame.instant]);

  // The content stays through the closing animation.
  const [mounted, setMounted] = useState(state.open);
  useEffect(() => {
    if (state.open) {
      setMounted(true);
      return;
    }
    const id = setTimeout(() => setMounted(false), FRAME_TRANSITION_MS);
    return () => clearTimeout(id);
  }, [state.open]);

  const shown: "incoming" | "call" | "dial" = showIncoming ? "incoming" : state.phase === "inCall" ? "call" : "dial";
  const dismiss = useCallback(() => {
    // A blocked call stays until "Dismiss".
    if (blocked) return;
    const rect = frameRef.current?.getBoundingClientRect();
    store.getState().dismiss(shown, { x: rect?.left ?? 0, y: rect?.top ?? 0 }, frameSize, viewport);
    if (shown === "incoming") onRingSilenced?.();
  }, [blocked, store, shown, frameSize, viewport, onRingSilenced]);

  const floating = state.frame.floating;
  useEffect(() => {
    if (!state.open || floating) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape" && !event.defaultPrevented) dismiss();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [state.open, floating, dismiss]);

  const hangUp = useCallback(() => {
    controller.endCall();
    store.getState().close();
  }, [controller, store]);

  const decline = useCallback(() => {
    const first = calling.client.store.get().inboundRings[0];
    if (first) controller.declineRing(first.ringId, first.nodeUrl);
    else controller.dismissRings();
    store.getState().close();
  }, [calling, controller, store]);

  const dismissBlocked = useCallback(() => {
    call.dismissRefusal();
    store.getState().close();
  }, [call, store]);

  const notesAvailable = NOTES_KINDS.has(call.callKind);
  const actions = useMemo<CallWindowActions>(
    () => ({
      hangUp,
      showKeypad: () => store.getState().setMinimized(false),
      openNotes: notesAvailable ? () => store.getState().setNotesOpen(true) : null,
    }),
    [hangUp, store, notesAvailable],
  );

  const onDigit = (digit: string) => {
    controller.sendDtmf(digit);
    store.getState().addDtmf(digit);
  };

  const number = readout?.number || dialled || calling.client.store.conn.to?.e164Number || "";
  const subject = state.dtmf || readout?.name || contactName?.(number) || displayNumber(number) || number;
  const fromLine = lines.find((l) => l.e164 === calling.client.store.conn.from?.e164Number) ?? selectedLine;
  const lineName = call.callState === "connected" && call.callKind !== "internal" && fromLine ? fromLine.name : null;

  const pointer = {
    onPointerDown: (event: React.PointerEvent<HTMLButtonElement>) => {
      const rect = frameRef.current?.getBoundingClientRect();
      event.currentTarget.setPointerCapture?.(event.pointerId);
      store.getState().dragStart({ x: event.clientX, y: event.clientY }, event.timeStamp, { x: rect?.left ?? 0, y: rect?.top ?? 0 });
    },
    onPointerMove: (event: React.PointerEvent<HTMLButtonElement>) => store.getState().dragMove({ x: event.clientX, y: event.clientY }, event.timeStamp, frameSize, viewport),
    onPointerUp: () => store.getState().dragEnd(frameSize, viewport),
  };

  const title = shown === "incoming" ? "Incoming call" : shown === "call" ? "Ongoing call" : "New call";
  const left = floating ? state.frame.position.x : Math.max(0, (viewport.width - frameSize.width) / 2);
  const top = floating ? state.frame.position.y : centredTop(viewport.height, size.height);
  const animate = !state.frame.dragging && !state.frame.instant;

  let body: ReactNode = null;
  if (mounted) {
    if (blocked) {
      body = (
        <div className="flex h-full flex-col">
          <header className="flex items-center px-3 pt-3">{lineName && <LineChip name={lineName} />}</header>
          <BlockedPanel error={blocked} number={dialled || number} dismiss={dismissBlocked} mic={mic} permissions={permissions} />
        </div>
      );
    } else if (showIncoming && shownRing) {
      body = <IncomingScreen description={describeIncoming(shownRing, lines)} compact={state.minimized} onAccept={() => accept()} onDecline={decline} />;
    } else if (state.phase === "dialpad") {
      body = (
        <div className="flex h-full flex-col">
          <header className="flex justify-end px-3 pt-3">
            <PlainButton aria-label="Close" onClick={close} className="flex size-8 items-center justify-center rounded-md text-fg-muted hover:bg-hover hover:text-fg">
              <Icon name="close" size={16} />
            </PlainButton>
          </header>
          {compose ? compose((e164) => dial(e164)) : <PlainCompose fromLine={selectedLine?.e164 ?? null} onDial={(e164) => dial(e164)} />}
        </div>
      );
    } else {
      body = (
        <>
          <CallView
            controller={controller}
            snapshot={call}
            status={call.callStateDisplay}
            subject={subject}
            lineName={lineName}
            minimized={state.minimized}
            onKeypad={(show) => store.getState().setMinimized(!show)}
            onDigit={onDigit}
            onHangUp={hangUp}
          />
          <MoveHandle {...pointer} />
          {state.notesOpen && (
            <NotesPanel
              callLogId={call.callLogId}
              lineName={lineName}
              summary={
                <div className="flex items-center justify-between gap-2">
                  <span className="truncate text-[13px] text-fg">
                    {call.callStateDisplay} · {subject}
                  </span>
                </div>
              }
              onBack={() => store.getState().setNotesOpen(false)}
            />
          )}
        </>
      );
    }
  }

  return (
    <CallWindowActionsContext.Provider value={actions}>
      {state.open && !floating && <div data-call-backdrop="" className="fixed inset-0 z-40 bg-black/30" onPointerDown={dismiss} />}
      <div
        ref={frameRef}
        role="dialog"
        aria-modal={state.open && !floating ? true : undefined}
        aria-label={title}
        aria-hidden={state.open ? undefined : true}
        inert={state.open ? undefined : true}
        data-call-window={state.open ? "open" : "closed"}
        data-floating={floating ? "" : undefined}
        data-shape={shapeName}
        className={cn("fixed z-50 overflow-hidden rounded-xl border border-line bg-surface shadow-2xl", !state.open && "pointer-events-none")}
        style={{
          left,
          top,
          width: frameSize.width,
          height: size.height ?? undefined,
          opacity: state.open ? 1 : 0,
          transform: state.open ? "scale(1)" : "scale(0.95)",
          transitionProperty: animate ? "left, top, width, height, opacity, transform" : "opacity, transform",
          transitionDuration: `${FRAME_TRANSITION_MS}ms`,
        }}
      >
        {body}
      </div>
    </CallWindowActionsContext.Provider>
  );
}
