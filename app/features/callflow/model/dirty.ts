// Which of the canvas library's change reports are edits. It also reports
// selection, measured sizes and every step of a drag; only a removal and the
// end of a move change the flow.
import type { EdgeChange, NodeChange } from "@xyflow/react";
import { START_ID, type FlowEdge, type FlowNode } from "./stepData";

export function nodeChangesEdit(changes: readonly NodeChange<FlowNode>[]): boolean {
  return changes.some((c) => (c.type === "remove" && c.id !== START_ID) || (c.type === "position" && c.dragging === false));
}

export function edgeChangesEdit(changes: readonly EdgeChange<FlowEdge>[]): boolean {
  return changes.some((c) => c.type === "remove");
}
