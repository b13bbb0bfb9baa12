// The call flow as the editor keeps it: canvas nodes whose data is a step's
// data, and edges that leave a node through a named branch.
import type { Edge, Node } from "@xyflow/react";

export type StepKindType =
  | "play"
  | "ring"
  | "last_agent"
  | "call_queue"
  | "forward"
  | "voicemail"
  | "end_call"
  | "phone_menu"
  | "dial_by_extension"
  | "business_hours"
  | "go_to_step"
  | "ai_receptionist"
  | "send_sms";

export type Tone = "blue" | "purple" | "green" | "orange" | "teal" | "red";

/**
 * One node's data: its `kind` and the kind's own fields (camel case, all
 * optional). A stored document may hold a kind this client does not know;
 * such a node is kept as it is and never compiled.
 */
export interface StepData {
  kind: string;
  [field: string]: unknown;
}

export const START_ID = "start";
export const NODE_TYPE = "phoneNode";
/** The branch of an edge stored without a source handle. */
export const NEXT = "next";

export type FlowNode = Node<StepData>;
export type FlowEdge = Edge;

export interface Branch {
  key: string;
  /** Null for the one unlabelled branch (`next`). */
  label: string | null;
}

/** Branch key → the id of the step it leads to (after aliases), or null. */
export type BranchTargets = Readonly<Record<string, string | null | undefined>>;

export interface CompileContext {
  /** Ids of the team's voicemail greetings once the list has loaded; null while it loads. */
  greetingIds?: ReadonlySet<string> | null;
}

export type StepConfig = Record<string, unknown>;

export const startNode = (): FlowNode => ({ id: START_ID, type: NODE_TYPE, position: { x: 0, y: 0 }, data: { kind: "start" }, deletable: false });

/** The branch an edge leaves by: its handle, or `next` without one. */
export const branchOfEdge = (edge: Pick<FlowEdge, "sourceHandle">): string => edge.sourceHandle ?? NEXT;
