// What a step's settings may do with its branches: see the other steps,
// where a branch leads, link, unlink, or create a new step on it.
import { useMemo } from "react";
import { branchOfEdge, START_ID, type FlowNode } from "../model";
import { callFlowTree, useCallFlowTree } from "../stores/callFlowTree";

export interface BranchHandle {
  steps: FlowNode[];
  targetOf(branch: string): FlowNode | null;
  link(branch: string, nodeId: string): void;
  unlink(branch: string): void;
  create(branch: string, kind: string): void;
}

export function useBranchHandle(nodeId: string): BranchHandle {
  const nodes = useCallFlowTree((s) => s.nodes);
  const edges = useCallFlowTree((s) => s.edges);
  return useMemo(() => {
    const byId = new Map(nodes.map((n) => [n.id, n]));
    return {
      steps: nodes.filter((n) => n.id !== nodeId && n.id !== START_ID),
      targetOf(branch) {
        const edge = edges.find((e) => e.source === nodeId && branchOfEdge(e) === branch);
        return edge ? (byId.get(edge.target) ?? null) : null;
      },
      link: (branch, to) => callFlowTree.getState().linkBranch(nodeId, branch, to),
      unlink: (branch) => callFlowTree.getState().unlinkBranch(nodeId, branch),
      create: (branch, kind) => void callFlowTree.getState().addNodeLinkedTo(nodeId, branch, kind),
    };
  }, [nodes, edges, nodeId]);
}
