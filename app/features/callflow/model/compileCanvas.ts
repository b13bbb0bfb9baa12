// The canvas compiled into the service's steps: complete steps with their
// branches resolved, incomplete ones kept back as drafts.
import { branchesOf, compile, START_KIND, titleOf, UNKNOWN_STEP_TITLE } from "./catalogue";
import { indexFlow, resolveBranch, type FlowIndex } from "./resolve";
import { START_ID, type CompileContext, type FlowEdge, type FlowNode, type StepConfig } from "./stepData";

export interface CompiledStep {
  canvasId: string;
  config: StepConfig;
}

export interface DraftStep {
  canvasId: string;
  title: string;
  reason: "incomplete";
}

export interface CompiledCanvas {
  steps: CompiledStep[];
  drafts: DraftStep[];
}

const isAlias = (n: FlowNode) => n.data.kind === "go_to_step";

/**
 * Every node but the entry and the aliases, in node order. A branch counts
 * only when it reaches a compiled step: one to a draft, to nothing or to an
 * alias that leads nowhere goes out as null.
 */
export function compileCanvas(nodes: readonly FlowNode[], edges: readonly FlowEdge[], context: CompileContext = {}, flow: FlowIndex = indexFlow(nodes, edges)): CompiledCanvas {
  const drafts: DraftStep[] = [];
  const complete: FlowNode[] = [];
  for (const node of nodes) {
    if (node.id === START_ID || isAlias(node)) continue;
    if (compile(node.data, {}, context)) complete.push(node);
    // A second entry node from a stored document is no step this client knows.
    else drafts.push({ canvasId: node.id, title: node.data.kind === START_KIND.type ? UNKNOWN_STEP_TITLE : titleOf(node.data), reason: "incomplete" });
  }
  const compiledIds = new Set(complete.map((n) => n.id));
  const steps: CompiledStep[] = [];
  for (const node of complete) {
    const targets: Record<string, string | null> = {};
    for (const { key } of branchesOf(node.data)) {
      const to = resolveBranch(flow, node.id, key);
      targets[key] = to !== null && compiledIds.has(to) ? to : null;
    }
    const config = compile(node.data, targets, context);
    if (config) steps.push({ canvasId: node.id, config });
  }
  return { steps, drafts };
}
