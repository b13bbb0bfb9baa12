// The changes a history-sync frame (or a reconcile repair) carries.

export interface SyncChange {
  entity?: unknown;
  change_type?: unknown;
  entity_id?: unknown;
  payload?: unknown;
  hash?: unknown;
  selector?: unknown;
}

export interface SyncFrame {
  type: "history_sync_frame";
  seq?: number;
  cursor?: unknown;
  done?: unknown;
  has_more?: unknown;
  reset?: unknown;
  changes?: unknown;
}

export function changeList(value: unknown): SyncChange[] {
  return Array.isArray(value) ? value.filter((c): c is SyncChange => typeof c === "object" && c !== null) : [];
}

/** Final: the end of the last run of frames. */
export function isFinalFrame(frame: SyncFrame): boolean {
  return frame.done === true && frame.has_more !== true;
}
