// A group call: who is in it with their status, the host's actions per
// participant and for the room, and the room's own bottom row.
import type { ReactNode } from "react";
import { Avatar } from "../../../ui/foundations/Avatar";
import { cn } from "../../../ui/foundations/cn";
import { Menu, MenuItem, MenuSeparator, Submenu } from "../../../ui/foundations/Menu";
import { ControlButton, SmallIconButton } from "./ControlButton";
import { ControlIcon } from "./ControlIcon";
import { useMemberNames } from "./directory";
import { actionGroup, isDimmed, labelTone, participantLabel, participantStatus, roomSubject, statusLabel } from "./participants";
import type { Participant } from "./room";
import type { RoomHook } from "./useRoom";

const TONE_CLASS = { danger: "text-danger", success: "text-success", muted: "text-fg-subtle" } as const;

interface RoomViewProps {
  room: RoomHook;
  statusText: string;
  isMuted: boolean;
  onToggleMute: () => void;
  onHangUp: () => void;
  /** The add-someone control (the host's only), wrapped around its trigger. */
  addSomeone: ((trigger: React.ReactElement) => ReactNode) | null;
  audioMenu?: ReactNode;
  compact?: boolean;
  /** The host's "Call actions" beside the subject; false where the window's header carries them. */
  actionsMenu?: boolean;
}

/** The host's menu for the whole room: recording and muting everyone. */
export function RoomActionsMenu({ room }: { room: RoomHook }) {
  if (!room.hostedByUs) return null;
  return (
    <Menu align="end" trigger={<SmallIconButton label="Call actions" icon="more" />}>
      <MenuItem icon={<ControlIcon name="record" size={15} className={room.isRecording ? "text-danger" : undefined} />} onSelect={() => room.setRecording(!room.isRecording)}>
        {room.isRecording ? "Stop recording" : "Record call"}
      </MenuItem>
      <MenuItem icon={<ControlIcon name="micOff" size={15} />} onSelect={room.muteEveryone}>
        Mute everyone
      </MenuItem>
    </Menu>
  );
}

export function RoomView({ room, statusText, isMuted, onToggleMute, onHangUp, addSomeone, audioMenu, compact, actionsMenu = true }: RoomViewProps) {
  const members = useMemberNames();
  const mineId = room.mine?.id ?? null;
  const host = room.hostedByUs;
  return (
    <section aria-label="Group call" className="flex min-h-0 min-w-0 flex-col gap-2">
      <header className="flex items-start gap-2">
        <div className="min-w-0 flex-1">
          <p className="text-[12px] text-fg-muted" data-call-status-line>
            {statusText}
          </p>
          <h3 className="truncate text-[14px] font-semibold">{roomSubject(room.roster)}</h3>
        </div>
        {actionsMenu && <RoomActionsMenu room={room} />}
      </header>
      {/* Only the list scrolls: the bottom row stays in reach however many join.
          Rows are of one height and the compact list holds four whole ones, so nobody shows cut in half. */}
      <ul className={cn("flex min-h-0 shrink flex-col gap-0.5 overflow-y-auto", compact ? "max-h-[174px]" : "max-h-64")} data-room-list="">
        {room.roster.map((p) => (
          <ParticipantRow key={p.id} participant={p} label={participantLabel(p, mineId, members)} showActions={host && p.id !== mineId} room={room} />
        ))}
      </ul>
      <div className="flex shrink-0 items-center justify-center gap-2 pt-1" role="toolbar" aria-label="Room controls">
        <ControlButton label={isMuted ? "Unmute" : "Mute"} icon={isMuted ? "micOff" : "mic"} active={isMuted} onClick={onToggleMute} />
        {host && addSomeone?.(<ControlButton label="Add someone" icon="userPlus" />)}
        <Menu side="top" align="center" width="wide" trigger={<ControlButton label="Audio settings" icon="audio" />}>
          {audioMenu ?? <AudioMenuFallback />}
        </Menu>
        <ControlButton label={host ? "Hang up" : "Leave"} icon="hangUp" tone="danger" onClick={onHangUp} />
      </div>
    </section>
  );
}

function ParticipantRow({ participant: p, label, showActions, room }: { participant: Participant; label: { name: string; subtitle: string | null }; showActions: boolean; room: RoomHook }) {
  const status = participantStatus(p);
  const text = statusLabel(p);
  const group = actionGroup(status);
  return (
    <li className="flex h-[42px] shrink-0 items-center gap-2.5 rounded-md px-1.5" data-participant={p.id} data-status={status}>
      <Avatar name={label.name} teammate={Boolean(p.user_id)} size={28} className={cn(isDimmed(status) && "opacity-50")} />
      <span className="flex min-w-0 flex-1 flex-col">
        <span className={cn("truncate text-[13px] font-medium", isDimmed(status) && "text-fg-muted")}>{label.name}</span>
        {label.subtitle && <span className="truncate text-[11px] text-fg-subtle">{label.subtitle}</span>}
      </span>
      {text && <span className={cn("shrink-0 text-[12px]", TONE_CLASS[labelTone(status)])}>{text}</span>}
      {showActions && (
        <Menu
          align="end"
          trigger={<SmallIconButton label={`Actions for ${label.name}`} icon="more" />}
        >
          {group === "inRoom" && (
            <>
              <MenuItem onSelect={() => room.muteParticipant(p.id, !p.muted)}>{p.muted ? "Unmute" : "Mute"}</MenuItem>
              <MenuItem onSelect={() => room.holdParticipant(p.id, !p.held)}>{p.held ? "Resume" : "Put on hold"}</MenuItem>
              <MenuSeparator />
              <MenuItem tone="destructive" onSelect={() => room.removeParticipant(p.id)}>
                Remove from call
              </MenuItem>
            </>
          )}
          {group === "ringing" && <MenuItem onSelect={() => room.removeParticipant(p.id)}>Stop ringing</MenuItem>}
          {group === "failed" && <MenuItem onSelect={() => room.removeParticipant(p.id)}>Dismiss</MenuItem>}
        </Menu>
      )}
    </li>
  );
}

/** Until the device menu is wired in, the submenu says where devices are chosen. */
export function AudioMenuFallback() {
  return (
    <MenuItem disabled>
      <span className="text-fg-muted">Audio devices are not built yet</span>
    </MenuItem>
  );
}

export { Submenu };
