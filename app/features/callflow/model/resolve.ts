// Where a branch leads: the edge that leaves a node by that branch, followed
// through Go to step aliases.
import { branchOfEdge, type FlowEdge, type FlowNode } from "./stepData";

export interface FlowIndex {
  node(id: string): FlowNode | undefined;
  /** The target of the first edge leaving `source` by `branch`, or null. */
  edgeTarget(source: string, branch: string): string | null;
}

export function indexFlow(nodes: readonly FlowNode[], edges: readonly FlowEdge[]): FlowIndex {
  const byId = new Map<string, FlowNode>();
  for (const n of nodes) if (!byId.has(n.id)) byId.set(n.id, n);
  const out = new Map<string, string>();
  for (const e of edges) {
    const key = `${e.source}\u0000${branchOfEdge(e)}`;
    if (!out.has(key)) out.set(key, e.target);
  }
  return { node: (id) => byId.get(id), edgeTarget: (source, branch) => out.get(`${source}\u0000${branch}`) ?? null };
}

/**
 * The step a branch leads to after aliases. A Go to step passes callers on
 * to its own `next`; a missing node, or an alias already passed on this walk
 * (two aliases pointing at each other), ends the walk with nowhere to go.
 */
export function resolveBranch(flow: FlowIndex, source: string, branch: string): string | null {
  const visited = new Set<string>();
  let at = flow.edgeTarget(source, branch);
  while (at !== null) {
    const node = flow.node(at);
    if (!node) return null;
    if (node.data.kind !== "go_to_step") return at;
    if (visited.has(at)) return null;
    visited.add(at);
    at = flow.edgeTarget(at, "next");
  }
  return null;
}
