// The one-to-one call view: the keypad toggle, line and (expanded) "Call
// options" in the header, the call's status over who it is with, then either
// the keypad with Hang up or the call's button row. The controls' state is the
// window's, so hold, recording and an open transfer panel outlast the switch
// between the two.
import { useEffect, useRef } from "react";
import { PlainButton } from "../../../ui/foundations/buttons";
import { Text } from "../../../ui/foundations/Text";
import { AudioSettingsItems } from "../audio";
import { CallControlsView, CallOptionsMenu, CallTransferPanel, canControl, type CallControlState } from "../controls";
import type { CallController } from "../engine/callEngine";
import type { CallSnapshot } from "../engine/types";
import { CallButton } from "./callButtons";
import { CallKeypad } from "./CallKeypad";
import { useCallWindowActions } from "./windowActions";

export interface CallViewProps {
  controller: CallController;
  snapshot: CallSnapshot;
  controls: CallControlState;
  status: string;
  subject: string;
  lineName: string | null;
  minimized: boolean;
  onKeypad(show: boolean): void;
  onDigit(digit: string): void;
  onHangUp(): void;
}

export function LineChip({ name }: { name: string }) {
  return <span className="truncate rounded-full bg-sunken px-2.5 py-0.5 text-[12px] text-fg-muted">{name}</span>;
}

export function CallView({ controller, snapshot, controls, status, subject, lineName, minimized, onKeypad, onDigit, onHangUp }: CallViewProps) {
  const body = useRef<HTMLDivElement>(null);
  const actions = useCallWindowActions();
  useEffect(() => {
    if (minimized) body.current?.scrollTo?.({ top: 0 });
  }, [minimized]);
  const audioMenu = <AudioSettingsItems />;
  const openNotes = actions?.openNotes ?? undefined;
  return (
    <section aria-label="Call" className="relative flex h-full flex-col">
      <header className="flex items-center gap-2 px-3 pt-3">
        {/* Compact, the call's controls carry their own keypad toggle. */}
        {!minimized && (
          <PlainButton onClick={() => onKeypad(false)} className="rounded-md px-2 py-1 text-[12px] text-fg-muted hover:bg-hover hover:text-fg">
            Hide keypad
          </PlainButton>
        )}
        {lineName && <LineChip name={lineName} />}
        {!minimized && (
          <span className="ml-auto">
            <CallOptionsMenu state={controls} call={controller} snapshot={snapshot} onOpenNotes={openNotes} audioMenu={audioMenu} />
          </span>
        )}
      </header>
      <div ref={body} className="flex flex-1 flex-col items-center overflow-auto px-6 pb-8">
        <div className="flex flex-col items-center gap-1 py-3 text-center">
          <Text size="compact" className="text-fg-muted" data-call-status={snapshot.callState}>
            {status}
          </Text>
          <Text className="max-w-[340px] truncate text-[22px] leading-[28px] font-semibold text-fg" data-call-subject="">
            {subject}
          </Text>
        </div>
        {minimized ? (
          <CallControlsView call={controller} snapshot={snapshot} layout="compact" state={controls} onOpenNotes={openNotes} audioMenu={audioMenu} />
        ) : (
          <div className="flex flex-col items-center gap-4">
            <CallKeypad onKey={onDigit} enabled={canControl(snapshot)} />
            <CallButton tone="decline" className="w-[140px]" onClick={onHangUp}>
              Hang up
            </CallButton>
          </div>
        )}
      </div>
      {!minimized && <CallTransferPanel state={controls} />}
    </section>
  );
}

/** The 2 × 3 dot grip that drags the window. */
export function MoveHandle(props: {
  onPointerDown(event: React.PointerEvent<HTMLButtonElement>): void;
  onPointerMove(event: React.PointerEvent<HTMLButtonElement>): void;
  onPointerUp(event: React.PointerEvent<HTMLButtonElement>): void;
}) {
  return (
    <PlainButton
      aria-label="Move call"
      data-move-call=""
      className="absolute right-1.5 bottom-1.5 z-20 grid cursor-grab touch-none grid-cols-2 gap-[3px] rounded p-1.5 text-fg-subtle hover:bg-hover active:cursor-grabbing"
      onPointerDown={props.onPointerDown}
      onPointerMove={props.onPointerMove}
      onPointerUp={props.onPointerUp}
      onPointerCancel={props.onPointerUp}
    >
      {Array.from({ length: 6 }, (_, i) => (
        <span key={i} className="size-[3px] rounded-full bg-current" />
      ))}
    </PlainButton>
  );
}
