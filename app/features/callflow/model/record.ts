// The service's call-flow record and the version facts taken from it.
import { intOf, isFields, textOf } from "./fields";

export interface CallFlowVersionInfo {
  version: number;
  publishedBy: string | null;
  publishedAt: string | null;
}

export interface CallFlowRecord {
  id: string | null;
  info: CallFlowVersionInfo;
  rootNodeId: string | null;
  canvas: unknown;
}

/** The record in an answer's data, or null when there is none (or it carries no version). */
export function readCallFlowRecord(data: unknown): CallFlowRecord | null {
  if (!isFields(data)) return null;
  const version = intOf(data.version);
  if (version === null) return null;
  return {
    id: textOf(data.id),
    info: { version, publishedBy: textOf(data.published_by), publishedAt: textOf(data.published_at) },
    rootNodeId: textOf(data.root_node_id),
    canvas: data.canvas ?? null,
  };
}
