// The controls of a call in progress: the button row with "More", the
// keypad with its "Call options", the group-call view and the transfer
// panel. The call window places them in its call views.
import { useEffect, useState, type ReactElement, type ReactNode } from "react";
import { useFlag } from "../../../lib/flags";
import { cn } from "../../../ui/foundations/cn";
import { Menu, MenuItem, MenuSeparator, Submenu } from "../../../ui/foundations/Menu";
import type { CallController } from "../engine/callEngine";
import type { CallSnapshot } from "../engine/types";
import { callStateDisplay } from "../engine/useCall";
import { canAddPeople, canControl } from "./access";
import { AddSomeoneBody, AddSomeonePicker, PICKER_WIDTH } from "./AddSomeonePicker";
import { ControlButton, SmallIconButton } from "./ControlButton";
import { ControlIcon } from "./ControlIcon";
import { Keypad } from "./Keypad";
import { AudioMenuFallback, RoomActionsMenu, RoomView } from "./RoomView";
import { HoldButton } from "./HoldButton";
import { TransferPanel } from "./TransferPanel";
import { useHold, useRecording } from "./useOptimisticCallControl";
import { useRoom } from "./useRoom";
import { useTransfer } from "./useTransfer";

export interface CallControlsProps {
  call: CallController;
  snapshot: CallSnapshot;
  layout: "full" | "compact";
  /** Opens the call's notes, where the window offers them. */
  onOpenNotes?: () => void;
  /** The device menu shown under "Audio settings". */
  audioMenu?: ReactNode;
  /** Told when the transfer panel opens or closes, so the window can make room for it. */
  onTransferPanel?: (open: boolean) => void;
}

/**
 * The controls' state for one call: hold, recording, room, transfer and who
 * may use what. A change of `resetKey` (a new opening of the window) closes
 * the transfer panel without a word to the window.
 */
export function useCallControlState({ call, snapshot, onTransferPanel, resetKey }: Pick<CallControlsProps, "call" | "snapshot" | "onTransferPanel"> & { resetKey?: string }) {
  const ws = call.ws;
  const runnerId = ws.getRunnerId();
  const target = { ws, runnerId, kind: snapshot.callKind };
  const hold = useHold(target);
  const recording = useRecording(target);
  const room = useRoom({ ws, runnerId });
  const transfer = useTransfer({ ws, runnerId });
  const teammateRooms = useFlag("enable_teammate_rooms_web");
  const control = canControl(snapshot);
  const mayAdd = canAddPeople(snapshot, teammateRooms);
  const [transferOpen, setTransferOpen] = useState(false);
  // The teammate picked in the transfer panel belongs to the call's controls,
  // not to one panel: opening the panel from the compact window expands it,
  // and the expanded view's panel keeps the pick made meanwhile.
  const [transferChoice, setTransferChoice] = useState<string | null>(null);
  const { resetTransferStatus } = transfer;
  useEffect(() => {
    setTransferOpen(false);
    setTransferChoice(null);
    resetTransferStatus();
  }, [resetKey, runnerId]); // eslint-disable-line react-hooks/exhaustive-deps
  const ownLine = snapshot.callKind === "internal" ? null : call.ownLine();

  const openTransfer = () => {
    transfer.resetTransferStatus();
    setTransferChoice(null);
    setTransferOpen(true);
    onTransferPanel?.(true);
  };
  const closeTransfer = () => {
    setTransferOpen(false);
    setTransferChoice(null);
    transfer.resetTransferStatus();
    onTransferPanel?.(false);
  };
  // A transfer that went through takes the panel away with the call.
  const succeeded = transfer.status === "succeeded";
  useEffect(() => {
    if (succeeded && transferOpen) {
      setTransferOpen(false);
      onTransferPanel?.(false);
    }
  }, [succeeded, transferOpen, onTransferPanel]);

  return {
    hold,
    recording,
    room,
    transfer,
    control,
    mayAdd,
    ownLine,
    transferOpen,
    transferChoice,
    chooseTransferTarget: setTransferChoice,
    openTransfer,
    closeTransfer,
    toggleHold: () => (hold.isHeld ? hold.stopHold() : hold.startHold()),
    toggleRecording: () => (recording.isRecording ? recording.stopRecording() : recording.startRecording()),
  };
}

export type CallControlState = ReturnType<typeof useCallControlState>;

interface MenuItemsProps {
  state: CallControlState;
  onOpenNotes?: () => void;
  audioMenu?: ReactNode;
}

/** "More": transfer, recording, notes and the device menu. */
function MoreItems({ state, onOpenNotes, audioMenu }: MenuItemsProps) {
  const { control, recording } = state;
  return (
    <>
      <MenuItem icon={<ControlIcon name="transfer" size={15} />} disabled={!control} onSelect={state.openTransfer}>
        Transfer
      </MenuItem>
      <MenuItem
        icon={<ControlIcon name="record" size={15} className={recording.isRecording ? "text-danger" : undefined} />}
        disabled={!control}
        onSelect={state.toggleRecording}
      >
        {recording.isRecording ? "Stop recording" : "Start recording"}
      </MenuItem>
      {onOpenNotes && (
        <MenuItem icon={<ControlIcon name="notes" size={15} />} onSelect={onOpenNotes}>
          Notes
        </MenuItem>
      )}
      <MenuSeparator />
      <Submenu label="Audio settings" icon={<ControlIcon name="audio" size={15} />} width="wide">
        {audioMenu ?? <AudioMenuFallback />}
      </Submenu>
    </>
  );
}

/** "Call options": mute, hold and adding someone, then the "More" items; shown over a keypad. */
export function CallOptionsMenu({ state, call, snapshot, onOpenNotes, audioMenu }: MenuItemsProps & { call: CallController; snapshot: CallSnapshot }) {
  const [open, setOpen] = useState(false);
  const { control, hold, room } = state;
  return (
    <Menu align="end" open={open} onOpenChange={setOpen} trigger={<SmallIconButton label="Call options" icon="more" />}>
      <MenuItem icon={<ControlIcon name={snapshot.isMuted ? "micOff" : "mic"} size={15} />} onSelect={call.toggleMute}>
        {snapshot.isMuted ? "Unmute" : "Mute"}
      </MenuItem>
      <MenuItem icon={<ControlIcon name={hold.isHeld ? "play" : "pause"} size={15} />} disabled={!control} onSelect={state.toggleHold}>
        {hold.isHeld ? "Resume" : "Hold"}
        {hold.pending && <span className="ml-auto pl-3 text-[12px] text-fg-muted">Waiting…</span>}
      </MenuItem>
      {state.mayAdd && control ? (
        <Submenu label="Add someone" icon={<ControlIcon name="userPlus" size={15} />} width="auto">
          <div style={{ width: PICKER_WIDTH, maxWidth: "calc(100vw - 16px)" }}>
            <AddSomeoneBody ownLine={state.ownLine} roster={room.roster} onAdd={room.addParticipants} onClose={() => setOpen(false)} />
          </div>
        </Submenu>
      ) : (
        <MenuItem icon={<ControlIcon name="userPlus" size={15} />} disabled>
          Add someone
        </MenuItem>
      )}
      <MoreItems state={state} onOpenNotes={onOpenNotes} audioMenu={audioMenu} />
    </Menu>
  );
}

/** The transfer panel over whichever view opened it. */
export function CallTransferPanel({ state }: { state: CallControlState }) {
  return state.transferOpen ? (
    <TransferPanel transfer={state.transfer} chosen={state.transferChoice} onChoose={state.chooseTransferTarget} onClose={state.closeTransfer} />
  ) : null;
}

export function CallControls(props: CallControlsProps) {
  const state = useCallControlState(props);
  return <CallControlsView {...props} state={state} />;
}

/** The controls over state the caller holds (the call window keeps it across its compact and expanded views). */
export function CallControlsView({ call, snapshot, layout, onOpenNotes, audioMenu, state }: CallControlsProps & { state: CallControlState }) {
  const { hold, room, control, mayAdd, ownLine } = state;
  const [keypad, setKeypad] = useState(false);
  const [digits, setDigits] = useState("");
  const [adding, setAdding] = useState(false);
  const compact = layout === "compact";
  const size = compact ? "sm" : "md";
  const statusText = callStateDisplay(snapshot);
  const pressKey = (key: string) => {
    // Digits go to the far end only while the user controls the call.
    if (!control) return;
    setDigits((d) => (d + key).slice(-24));
    call.sendDtmf(key);
  };

  const addPicker = (trigger: ReactElement) => (
    <AddSomeonePicker trigger={trigger} open={adding} onOpenChange={setAdding} ownLine={ownLine} roster={room.roster} onAdd={room.addParticipants} />
  );

  let body: ReactNode;
  if (room.isRoom) {
    body = (
      <RoomView
        room={room}
        statusText={statusText}
        isMuted={snapshot.isMuted}
        onToggleMute={call.toggleMute}
        onHangUp={call.endCall}
        addSomeone={mayAdd ? addPicker : null}
        audioMenu={audioMenu}
        compact={compact}
      />
    );
  } else if (keypad) {
    body = (
      <div className="flex flex-col gap-3">
        <div className="flex items-center gap-2">
          <SmallIconButton label="Hide keypad" icon="back" onClick={() => setKeypad(false)} />
          <output aria-label="Digits sent" className="min-w-0 flex-1 truncate text-center text-[16px] tracking-widest tabular-nums" data-dtmf-digits>
            {digits}
          </output>
          <CallOptionsMenu state={state} call={call} snapshot={snapshot} onOpenNotes={onOpenNotes} audioMenu={audioMenu} />
        </div>
        <Keypad onKey={pressKey} size={size} disabled={!control} />
        <div className="flex justify-center">
          <ControlButton label="Hang up" icon="hangUp" tone="danger" size={size} onClick={call.endCall} />
        </div>
      </div>
    );
  } else {
    body = (
      <div role="toolbar" aria-label="Call controls" className="flex flex-wrap items-center justify-center gap-2">
        <ControlButton label={snapshot.isMuted ? "Unmute" : "Mute"} icon={snapshot.isMuted ? "micOff" : "mic"} active={snapshot.isMuted} size={size} onClick={call.toggleMute} />
        <HoldButton state={state} size={size} />
        <ControlButton label="Show keypad" icon="keypad" size={size} onClick={() => setKeypad(true)} />
        {mayAdd && addPicker(<ControlButton label="Add someone" icon="userPlus" size={size} />)}
        <Menu side="top" align="end" trigger={<ControlButton label="More" icon="more" size={size} />}>
          <MoreItems state={state} onOpenNotes={onOpenNotes} audioMenu={audioMenu} />
        </Menu>
        <ControlButton label="Hang up" icon="hangUp" tone="danger" size={size} onClick={call.endCall} />
      </div>
    );
  }

  return (
    <div className={cn("relative flex min-w-0 flex-col", state.transferOpen && "min-h-[360px]")} data-call-controls={layout}>
      {body}
      <CallTransferPanel state={state} />
    </div>
  );
}

/**
 * A group call as the call window lays it out: the room view with its own
 * bottom row; the window's header carries the host's "Call actions".
 */
export function RoomCallView({ call, snapshot, state, audioMenu, onHangUp, compact }: { call: CallController; snapshot: CallSnapshot; state: CallControlState; audioMenu?: ReactNode; onHangUp: () => void; compact: boolean }) {
  const [adding, setAdding] = useState(false);
  const { room, mayAdd, ownLine } = state;
  const addPicker = (trigger: ReactElement) => (
    <AddSomeonePicker trigger={trigger} open={adding} onOpenChange={setAdding} ownLine={ownLine} roster={room.roster} onAdd={room.addParticipants} />
  );
  return (
    <RoomView
      room={room}
      statusText={callStateDisplay(snapshot)}
      isMuted={snapshot.isMuted}
      onToggleMute={call.toggleMute}
      onHangUp={onHangUp}
      addSomeone={mayAdd ? addPicker : null}
      audioMenu={audioMenu}
      compact={compact}
      actionsMenu={false}
    />
  );
}

export { RoomActionsMenu };
