import { Model } from "@nozbe/watermelondb";
import type { ColumnProps } from "../schema/columns";
import { userProfileTable, teamUsersTable, sessionsTable, timezonesTable, memberGroupsTable, teamFilesTable, balanceTable, verificationTable, notificationsTable } from "../schema/teamAndUser";
import { defineColumns } from "./define";
import { objectOrListElseEmptyObject } from "./jsonRules";
import type { JsonObjectOrList } from "./jsonRules";

export class UserProfile extends Model {
  static override table = userProfileTable.name;
}
export interface UserProfile extends ColumnProps<typeof userProfileTable.columns> {}
defineColumns(UserProfile, userProfileTable.columns);

export class TeamUser extends Model {
  static override table = teamUsersTable.name;
}
export interface TeamUser extends ColumnProps<typeof teamUsersTable.columns> {}
defineColumns(TeamUser, teamUsersTable.columns);

export class Session extends Model {
  static override table = sessionsTable.name;
}
export interface Session extends ColumnProps<typeof sessionsTable.columns> {}
defineColumns(Session, sessionsTable.columns);

export class Timezone extends Model {
  static override table = timezonesTable.name;
}
export interface Timezone extends ColumnProps<typeof timezonesTable.columns> {}
defineColumns(Timezone, timezonesTable.columns);

export class MemberGroup extends Model {
  static override table = memberGroupsTable.name;
}
export interface MemberGroup extends ColumnProps<typeof memberGroupsTable.columns> {}
defineColumns(MemberGroup, memberGroupsTable.columns);

export class TeamFile extends Model {
  static override table = teamFilesTable.name;
}
export interface TeamFile extends ColumnProps<typeof teamFilesTable.columns> {}
defineColumns(TeamFile, teamFilesTable.columns);

export class Balance extends Model {
  static override table = balanceTable.name;
}
export interface Balance extends ColumnProps<typeof balanceTable.columns> {}
defineColumns(Balance, balanceTable.columns);

export class Verification extends Model {
  static override table = verificationTable.name;
}
export interface Verification extends ColumnProps<typeof verificationTable.columns> {}
defineColumns(Verification, verificationTable.columns);

export class Notification extends Model {
  static override table = notificationsTable.name;
}
export interface Notification extends Omit<ColumnProps<typeof notificationsTable.columns>, "data"> {
  data: JsonObjectOrList;
}
defineColumns(Notification, notificationsTable.columns, { data: objectOrListElseEmptyObject });
