// Opening a number's flow for editing: its stored canvas, else a canvas
// rebuilt from the published nodes, else the entry node alone.
import type { ApiEnvelope } from "../../../lib/api/types";
import { isFields } from "../model/fields";
import { readCanvas } from "../model/canvasDocument";
import { readCallFlowRecord, type CallFlowVersionInfo } from "../model/record";
import { rebuildFromNodes, type FindSound } from "../model/rebuild";
import { startNode, type FlowEdge, type FlowNode } from "../model/stepData";

/** The three call-flow operations, as the generated client offers them. */
export interface CallFlowService {
  getCallFlow(phoneNumberId: string): PromiseLike<ApiEnvelope<unknown>>;
  listNodes(callFlowId: string): PromiseLike<ApiEnvelope<unknown>>;
  publishCallFlow(phoneNumberId: string, body: unknown): PromiseLike<ApiEnvelope<unknown>>;
}

export interface LoadedFlow {
  info: CallFlowVersionInfo;
  nodes: FlowNode[];
  edges: FlowEdge[];
}

export const NO_CALL_FLOW = "This number has no call flow yet.";

/** The number's record; an answer without one is a failure. */
export async function fetchCallFlowRecord(service: Pick<CallFlowService, "getCallFlow">, numberId: string) {
  const record = readCallFlowRecord((await service.getCallFlow(numberId))?.data);
  if (!record) throw new Error(NO_CALL_FLOW);
  return record;
}

export async function loadCallFlow(service: CallFlowService, numberId: string, findSound: FindSound): Promise<LoadedFlow> {
  const record = await fetchCallFlowRecord(service, numberId);
  const stored = readCanvas(record.canvas);
  if (stored) return { info: record.info, ...stored };
  if (record.rootNodeId && record.id) {
    const reply = await service.listNodes(record.id);
    const list = isFields(reply?.data) ? reply.data.nodes : null;
    const rebuilt = await rebuildFromNodes(record.rootNodeId, list, findSound);
    if (rebuilt) return { info: record.info, ...rebuilt };
  }
  return { info: record.info, nodes: [startNode()], edges: [] };
}
