import { Model } from "@nozbe/watermelondb";
import type { ColumnProps } from "../schema/columns";
import { phoneNumbersTable, phoneNumberBusinessHoursTable, senderIdsTable, byoTrunksTable, byoTrunkNumbersTable } from "../schema/phoneNumbers";
import { defineColumns } from "./define";
import { asStored, listElseEmpty, decodeList } from "./jsonRules";

export class PhoneNumber extends Model {
  static override table = phoneNumbersTable.name;

  /** The assigned users; an empty list when the text is empty or not valid JSON. */
  getUsersArray(): unknown[] {
    return decodeList(this.users);
  }

  /** The ring targets; an empty list when the text is empty or not valid JSON. */
  getRingTargetsArray(): unknown[] {
    return decodeList(this.ringTargets);
  }

  /** True once the row was written from the detailed number record, not only from the list. */
  hasDetails(): boolean {
    return this.detailSyncedAt !== null && this.detailSyncedAt !== undefined;
  }
}
export interface PhoneNumber extends Omit<ColumnProps<typeof phoneNumbersTable.columns>, "noAnswerAction" | "outOfHoursAction"> {
  noAnswerAction: unknown;
  outOfHoursAction: unknown;
}
defineColumns(PhoneNumber, phoneNumbersTable.columns, { no_answer_action: asStored, out_of_hours_action: asStored });

export class PhoneNumberBusinessHours extends Model {
  static override table = phoneNumberBusinessHoursTable.name;
}
export interface PhoneNumberBusinessHours extends Omit<ColumnProps<typeof phoneNumberBusinessHoursTable.columns>, "timezone" | "days" | "outOfHoursAction" | "specialDates"> {
  timezone: unknown;
  days: unknown;
  outOfHoursAction: unknown;
  specialDates: unknown[];
}
defineColumns(PhoneNumberBusinessHours, phoneNumberBusinessHoursTable.columns, { timezone: asStored, days: asStored, out_of_hours_action: asStored, special_dates: listElseEmpty });

export class SenderId extends Model {
  static override table = senderIdsTable.name;
}
export interface SenderId extends ColumnProps<typeof senderIdsTable.columns> {}
defineColumns(SenderId, senderIdsTable.columns);

export class ByoTrunk extends Model {
  static override table = byoTrunksTable.name;
}
export interface ByoTrunk extends ColumnProps<typeof byoTrunksTable.columns> {}
defineColumns(ByoTrunk, byoTrunksTable.columns);

export class ByoTrunkNumber extends Model {
  static override table = byoTrunkNumbersTable.name;
}
export interface ByoTrunkNumber extends ColumnProps<typeof byoTrunkNumbersTable.columns> {}
defineColumns(ByoTrunkNumber, byoTrunkNumbersTable.columns);
