// The floating call window: centred as a dialog to dial or to take a ring,
// then the call view, floating above the page wherever the user flings it.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { useStore } from "zustand";
import { PlainButton } from "../../../ui/foundations/buttons";
import { cn } from "../../../ui/foundations/cn";
import { Icon } from "../../../ui/icons/Icon";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { BlockedPanel } from "../blocked/BlockedPanel";
import { AudioSettingsItems } from "../audio";
import { RoomActionsMenu, RoomCallView } from "../controls";
import { isBlockingError } from "../engine/callErrors";
import { isActive } from "../engine/callStore";
import type { CallPlatform, CallSnapshot } from "../engine/types";
import { useCall } from "../engine/useCall";
import { useCallReadout, type HomeCalling } from "../hooks/useCallingClient";
import { CallView, LineChip, MoveHandle } from "./CallView";
import { FRAME_TRANSITION_MS, centredTop, shapeFor, shapeSize, type Size } from "./geometry";
import { describeIncoming, type OwnLineRow } from "./incoming";
import { IncomingScreen } from "./IncomingScreen";
import { useAutoClose } from "./lifecycle";
import { NotesCallSummary } from "./NotesCallSummary";
import { NotesPanel } from "./NotesPanel";
import { PlainCompose } from "./PlainCompose";
import { useWindowCallControls } from "./useWindowCallControls";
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
  const showIncoming = incomingShown(state, ring !== null, blocked !== null);
  const shownRing = ring ?? state.shownRing;

  // A ring arriving while the window shows a call that is over (the ending
  // screen, a blocked call) takes the window: Accept must not close with it.
  const callOver = call.callState === "ended" || call.callState === "error";
  useEffect(() => {
    if (ring && state.open && state.phase === "inCall" && callOver) store.getState().showRing({ blocked: blocked !== null });
  }, [store, ring, state.open, state.phase, callOver, blocked]);

  // Closing the dial phase while its call is still being set up (the
  // microphone check, the wait for the call to leave "idle") ends the attempt,
  // whichever way the window closes: nothing is placed behind a closed window.
  useEffect(() => {
    return store.subscribe((next, previous) => {
      if (!previous.open || next.open || previous.phase !== "dialpad") return;
      if (previous.awaitingCall || calling.client.store.get().awaitingMic) controller.endCall();
    });
  }, [store, calling, controller]);

  // A window opened during a live call shows that call, not the dial pad.
  const live = isActive(call.callState);
  useEffect(() => {
    if (state.open && state.phase === "dialpad" && !state.awaitingCall && live) store.getState().enterCall();
  }, [store, state.open, state.phase, state.awaitingCall, live]);

  // After dialling, the call view follows once the call leaves "idle" (unless it is blocked).
  useEffect(() => {
    if (!state.awaitingCall || call.callState === "idle") return;
    store.getState().awaitCall(false);
    if (!isBlockingError(calling.client.store.get().error)) store.getState().enterCall();
  }, [store, calling, state.awaitingCall, call.callState]);

  useEffect(() => {
    setDialled("");
  }, [state.openings]);

  const close = useCallback(() => store.getState().close(), [store]);

  useAutoClose({ phase: state.phase, dialPending: state.awaitingCall, blocked: blocked !== null, notesOpen: state.notesOpen, snapshot: call }, close);

  const selectedLine = lines[0] ?? null;
  const dial = useCallback(
    (e164: string, fromPhoneNumberId?: string) => {
      const from = lines.find((l) => l.id === fromPhoneNumberId) ?? selectedLine;
      const conn = calling.client.store.conn;
      conn.to = { e164Number: e164 };
      conn.from = from ? { e164Number: from.e164 } : undefined;
      setDialled(e164);
      calling.showReadout({ number: e164, name: "" });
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
      calling.showReadout({ number: "", name: request.teammate.displayName });
      store.getState().enterCall();
      void controller.startTeammate(request.teammate);
    } else {
      dial(request.e164, request.fromPhoneNumberId);
    }
  }, [request, state.open, onRequestHandled, dial, controller, store, calling]);

  // A float token handed over with the opening is applied once the window is
  // open: the opening itself would otherwise centre it again.
  const lastToken = useRef(floatToken);
  useEffect(() => {
    if (floatToken === lastToken.current || !state.open) return;
    lastToken.current = floatToken;
    store.getState().floatMinimized(viewport);
  }, [floatToken, state.open, store, viewport]);

  const onKeypad = useCallback((show: boolean) => store.getState().setMinimized(!show), [store]);
  const controls = useWindowCallControls({ controller, snapshot: call, minimized: state.minimized, onKeypad, openings: state.openings });
  const room = state.phase === "inCall" && !blocked && controls.room.isRoom;
  const shape = shapeFor({ dialPhase: state.phase === "dialpad" && !showIncoming && !blocked ? true : false, viewportWidth: viewport.width, notesOpen: state.notesOpen, room, minimized: state.minimized });
  // The full incoming screen and the blocked panel take the call shape; the collapsed ring is compact.
  const shapeName = showIncoming ? (state.minimized ? "minimized" : "call") : blocked && state.phase === "dialpad" ? "call" : shape;
  const size = shapeSize(shapeName, viewport);
  const frameSize: Size = { width: size.width, height: size.height ?? measuredHeight ?? 0 };

  useLayoutEffect(() => {
    if (size.height !== null || !frameRef.current) return;
    const element = frameRef.current;
    if (typeof ResizeObserver !== "function") return;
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
    // A blocked call stays until "Dismiss" (a ring over it collapses as any ring).
    if (blocked && shown !== "incoming") return;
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

  // A ring that covered a blocked call gives it back; the blocked call keeps the window until "Dismiss".
  const decline = useCallback(() => {
    const first = calling.client.store.get().inboundRings[0];
    if (first) controller.declineRing(first.ringId, first.nodeUrl);
    else controller.dismissRings();
    if (!isBlockingError(calling.client.store.get().error)) store.getState().close();
  }, [calling, controller, store]);

  // Dismissing a blocked call returns to a ring still on offer.
  const dismissBlocked = useCallback(() => {
    call.dismissRefusal();
    if (calling.client.store.get().inboundRings.length > 0) store.getState().showRing({ blocked: false });
    else store.getState().close();
  }, [call, calling, store]);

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

  // The readout is set by whoever starts the call (Accept, the dialer, a teammate call), so it is this call's.
  const number = readout ? readout.number : dialled || calling.client.store.conn.to?.e164Number || "";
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

  const closeNotes = () => store.getState().setNotesOpen(false);
  const notesPanel = state.notesOpen ? (
    <NotesPanel
      callLogId={call.callLogId}
      lineName={lineName}
      summary={
        <NotesCallSummary
          controller={controller}
          snapshot={call}
          controls={controls}
          status={call.callStateDisplay}
          subject={subject}
          onShowKeypad={() => {
            closeNotes();
            store.getState().setMinimized(false);
          }}
          onTransfer={() => {
            closeNotes();
            controls.openTransfer();
          }}
          onHangUp={hangUp}
          audioMenu={<AudioSettingsItems />}
        />
      }
      onBack={closeNotes}
    />
  ) : null;

  let body: ReactNode = null;
  if (mounted) {
    if (showIncoming && shownRing) {
      body = <IncomingScreen description={describeIncoming(shownRing, lines)} compact={state.minimized} onAccept={() => accept()} onDecline={decline} />;
    } else if (blocked) {
      body = (
        <div className="flex h-full flex-col">
          <header className="flex items-center px-3 pt-3">{lineName && <LineChip name={lineName} />}</header>
          <BlockedPanel error={blocked} number={dialled || number} dismiss={dismissBlocked} mic={mic} permissions={permissions} />
        </div>
      );
    } else if (state.phase === "dialpad") {
      // One "Close": the dialer's compose view carries its own; both close the window, which ends a pending attempt.
      body = compose ? (
        <div className="flex h-full flex-col">{compose((e164) => dial(e164))}</div>
      ) : (
        <div className="flex h-full flex-col">
          <header className="flex justify-end px-3 pt-3">
            <PlainButton aria-label="Close" onClick={close} className="flex size-8 items-center justify-center rounded-md text-fg-muted hover:bg-hover hover:text-fg">
              <Icon name="close" size={16} />
            </PlainButton>
          </header>
          <PlainCompose fromLine={selectedLine?.e164 ?? null} onDial={(e164) => dial(e164)} />
        </div>
      );
    } else if (room) {
      body = (
        <>
          <section aria-label="Call" className="flex max-h-[inherit] min-h-0 flex-col" data-room-view={state.minimized ? "compact" : "expanded"}>
            <header className="flex min-h-8 items-center gap-2 px-3 pt-3">
              {lineName && <LineChip name={lineName} />}
              <span className="ml-auto">
                <RoomActionsMenu room={controls.room} />
              </span>
            </header>
            <div className="flex min-h-0 flex-col px-5 pt-1 pb-8">
              <RoomCallView call={controller} snapshot={call} state={controls} audioMenu={<AudioSettingsItems />} onHangUp={hangUp} compact={state.minimized} />
            </div>
          </section>
          <MoveHandle {...pointer} />
          {notesPanel}
        </>
      );
    } else {
      body = (
        <>
          <CallView
            controller={controller}
            snapshot={call}
            controls={controls}
            status={call.callStateDisplay}
            subject={subject}
            lineName={lineName}
            minimized={state.minimized}
            onKeypad={onKeypad}
            onDigit={onDigit}
            onHangUp={hangUp}
          />
          <MoveHandle {...pointer} />
          {notesPanel}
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
          // A window of automatic height (a group call) still never outgrows the page less its margins.
          maxHeight: size.height === null ? Math.max(0, viewport.height - 48) : undefined,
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
