// What the notes panel keeps of the call above the editor, so the user can
// mute, hold or hang up without leaving the notes: a one-to-one call's status
// and subject with its button row ("Show keypad" and "Transfer" leave the
// notes for the view they open); a group call's status, people and room
// buttons.
import { HoldButton, RoomCallView, type CallControlState } from "../controls";
import { ControlButton } from "../controls/ControlButton";
import type { CallController } from "../engine/callEngine";
import type { CallSnapshot } from "../engine/types";
import type { ReactNode } from "react";

interface NotesCallSummaryProps {
  controller: CallController;
  snapshot: CallSnapshot;
  controls: CallControlState;
  status: string;
  subject: string;
  /** Closes the notes and shows the call's keypad. */
  onShowKeypad(): void;
  /** Closes the notes and opens the transfer panel. */
  onTransfer(): void;
  onHangUp(): void;
  audioMenu?: ReactNode;
}

export function NotesCallSummary({ controller, snapshot, controls, status, subject, onShowKeypad, onTransfer, onHangUp, audioMenu }: NotesCallSummaryProps) {
  if (controls.room.isRoom) {
    return <RoomCallView call={controller} snapshot={snapshot} state={controls} audioMenu={audioMenu} onHangUp={onHangUp} compact />;
  }
  const { control } = controls;
  return (
    <div className="flex flex-col gap-2">
      <span className="truncate text-[13px] text-fg" data-notes-call-summary="">
        {status} · {subject}
      </span>
      <div role="toolbar" aria-label="Call controls" className="flex flex-wrap items-center gap-2">
        <ControlButton label={snapshot.isMuted ? "Unmute" : "Mute"} icon={snapshot.isMuted ? "micOff" : "mic"} active={snapshot.isMuted} size="sm" onClick={controller.toggleMute} />
        <HoldButton state={controls} size="sm" />
        <ControlButton label="Show keypad" icon="keypad" size="sm" onClick={onShowKeypad} />
        <ControlButton label="Transfer" icon="transfer" disabled={!control} size="sm" onClick={onTransfer} />
        <ControlButton label="Hang up" icon="hangUp" tone="danger" size="sm" onClick={onHangUp} />
      </div>
    </div>
  );
}
