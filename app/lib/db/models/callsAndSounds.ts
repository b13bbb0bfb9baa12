import { Model } from "@nozbe/watermelondb";
import type { ColumnProps } from "../schema/columns";
import { callHistoryTable, callNotesTable, callQueuesTable, ringTonesTable, soundsTable, voicemailConfigsTable, calendarConnectionsTable, deskPhonesTable } from "../schema/callsAndSounds";
import { defineColumns } from "./define";
import { asStored, listElseEmpty, queueAgents, stringListElseEmpty } from "./jsonRules";
import type { QueueAgent } from "./jsonRules";

export class CallHistory extends Model {
  static override table = callHistoryTable.name;
}
export interface CallHistory extends Omit<ColumnProps<typeof callHistoryTable.columns>, "recordings" | "participants" | "transcript" | "serverContact" | "localContact" | "callUser" | "fromUser" | "toUser"> {
  recordings: unknown;
  participants: unknown;
  transcript: unknown;
  serverContact: unknown;
  localContact: unknown;
  callUser: unknown;
  fromUser: unknown;
  toUser: unknown;
}
defineColumns(CallHistory, callHistoryTable.columns, { recordings: asStored, participants: asStored, transcript: asStored, server_contact: asStored, local_contact: asStored, call_user: asStored, from_user: asStored, to_user: asStored });

export class CallNote extends Model {
  static override table = callNotesTable.name;
}
export interface CallNote extends Omit<ColumnProps<typeof callNotesTable.columns>, "editors"> {
  editors: unknown[];
}
defineColumns(CallNote, callNotesTable.columns, { editors: listElseEmpty });

export class CallQueue extends Model {
  static override table = callQueuesTable.name;
}
export interface CallQueue extends Omit<ColumnProps<typeof callQueuesTable.columns>, "memberUserIds" | "agents"> {
  memberUserIds: string[];
  agents: QueueAgent[];
}
defineColumns(CallQueue, callQueuesTable.columns, { member_user_ids: stringListElseEmpty, agents: queueAgents });

export class RingTone extends Model {
  static override table = ringTonesTable.name;
}
export interface RingTone extends ColumnProps<typeof ringTonesTable.columns> {}
defineColumns(RingTone, ringTonesTable.columns);

export class Sound extends Model {
  static override table = soundsTable.name;
}
export interface Sound extends ColumnProps<typeof soundsTable.columns> {}
defineColumns(Sound, soundsTable.columns);

export class VoicemailConfig extends Model {
  static override table = voicemailConfigsTable.name;
}
export interface VoicemailConfig extends ColumnProps<typeof voicemailConfigsTable.columns> {}
defineColumns(VoicemailConfig, voicemailConfigsTable.columns);

export class CalendarConnection extends Model {
  static override table = calendarConnectionsTable.name;
}
export interface CalendarConnection extends ColumnProps<typeof calendarConnectionsTable.columns> {}
defineColumns(CalendarConnection, calendarConnectionsTable.columns);

export class DeskPhone extends Model {
  static override table = deskPhonesTable.name;
}
export interface DeskPhone extends ColumnProps<typeof deskPhonesTable.columns> {}
defineColumns(DeskPhone, deskPhonesTable.columns);
