import { Model } from "@nozbe/watermelondb";
import type { ColumnProps } from "../schema/columns";
import { webhooksTable } from "../schema/webhooks";
import { defineColumns } from "./define";
import { stringListElseEmpty, stringListElseNull } from "./jsonRules";

export class Webhook extends Model {
  static override table = webhooksTable.name;
}
export interface Webhook extends Omit<ColumnProps<typeof webhooksTable.columns>, "events" | "numberIds"> {
  events: string[];
  numberIds: string[] | null;
}
defineColumns(Webhook, webhooksTable.columns, { events: stringListElseEmpty, number_ids: stringListElseNull });
