import { Model } from "@nozbe/watermelondb";
import type { ColumnProps } from "../schema/columns";
import { syncHashesTable } from "../schema/reconcile";
import { defineColumns } from "./define";

export class SyncHash extends Model {
  static override table = syncHashesTable.name;
}
export interface SyncHash extends ColumnProps<typeof syncHashesTable.columns> {}
defineColumns(SyncHash, syncHashesTable.columns);
