// A group call ("room") as the backend's rosters describe it: who is in it,
// whether it records, and the last refused room control.
import { logger } from "../../../lib/log";
import type { RealtimeMessage } from "../../../lib/realtime";
import { refusalErrors, sendWithRunner, type CallWs, type ServiceErrorLike } from "./callWs";

const log = logger.child({ module: "useRoom" });

export type Membership = "joined" | "pending" | "failed";
export type Failure = "declined" | "no_answer" | "unreachable";

export interface Participant {
  id: string;
  user_id?: string | null;
  e164?: string | null;
  membership: Membership;
  held?: boolean;
  muted?: boolean;
  speaking?: boolean;
  failure?: Failure | null;
  host?: boolean;
}

export const ROOM_CONTROLS = ["add_participants", "mute_participant", "hold_participant", "remove_participant", "conference_recording"] as const;
export type RoomControl = (typeof ROOM_CONTROLS)[number];

export interface Refusal {
  control: RoomControl;
  errors: ServiceErrorLike[];
}

export interface RoomState {
  roster: Participant[];
  recording: boolean;
  lastRefusal: Refusal | null;
}

export const EMPTY_ROOM: RoomState = { roster: [], recording: false, lastRefusal: null };

export interface Picks {
  userIds: string[];
  numbers: string[];
}

/** How a roster message, an ending or a refusal changes the room; null when it does not. */
export function roomReducer(state: RoomState, message: RealtimeMessage, runnerId: string | null): RoomState | null {
  const m = message as Record<string, unknown>;
  if ((ROOM_CONTROLS as readonly string[]).includes(message.type)) {
    const errors = refusalErrors(message);
    if (!errors) return null;
    return { ...state, lastRefusal: { control: message.type as RoomControl, errors } };
  }
  if (message.type === "call_ended" || (message.type === "call_state_changed" && m.state === "ended")) return EMPTY_ROOM;
  if (message.type === "conference_roster") {
    if (!runnerId || m.runner_id !== runnerId) return null;
    return { ...state, roster: Array.isArray(m.participants) ? (m.participants as Participant[]) : [], recording: m.recording === true };
  }
  return null;
}

export const mineOf = (roster: readonly Participant[], userId: string | null) =>
  userId ? (roster.find((p) => p.user_id === userId) ?? null) : null;

/** The toast a refused "add_participants" shows. */
export function addRefusalText(errors: readonly ServiceErrorLike[], isRoom: boolean): string {
  const first = errors[0];
  if (first && String(first.code) === "400" && first.detail) return first.detail;
  return isRoom ? "Couldn't add them to the call" : "Couldn't start a group call";
}

export interface RoomActions {
  addParticipants(picks: Picks, fromE164: string): void;
  muteParticipant(id: string, muted: boolean): void;
  holdParticipant(id: string, held: boolean): void;
  removeParticipant(id: string): void;
  setRecording(recording: boolean): void;
  muteEveryone(roster: readonly Participant[], mineId: string | null): void;
}

export function roomActions(ws: CallWs): RoomActions {
  const muteParticipant = (id: string, muted: boolean) => void sendWithRunner(ws, { type: "mute_participant", participant_id: id, muted });
  return {
    addParticipants: ({ userIds, numbers }, fromE164) => {
      if (userIds.length === 0 && numbers.length === 0) return;
      sendWithRunner(ws, { type: "add_participants", user_ids: [...userIds], numbers: [...numbers], from_e164: fromE164 });
    },
    muteParticipant,
    holdParticipant: (id, held) => void sendWithRunner(ws, { type: "hold_participant", participant_id: id, held }),
    removeParticipant: (id) => void sendWithRunner(ws, { type: "remove_participant", participant_id: id }),
    setRecording: (recording) => void sendWithRunner(ws, { type: "conference_recording", recording }),
    muteEveryone: (roster, mineId) => {
      for (const p of roster) if (p.membership === "joined" && p.id !== mineId) muteParticipant(p.id, true);
    },
  };
}

export function logRefusal(refusal: Refusal): void {
  log.info({ control: refusal.control, errors: refusal.errors.map((e) => e.code) }, "Room control refused");
}
