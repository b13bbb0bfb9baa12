// What a publish checks, sends and says.
import { UNKNOWN_STEP_TITLE } from "./catalogue";
import { compileCanvas, type CompiledCanvas } from "./compileCanvas";
import { canvasDocument, type CanvasDocument } from "./canvasDocument";
import { indexFlow, resolveBranch } from "./resolve";
import { NEXT, START_ID, type CompileContext, type FlowEdge, type FlowNode, type StepConfig } from "./stepData";

export const NOT_CONNECTED = "Connect Incoming call to a first step.";
export const firstStepIncomplete = (title: string) => `The first ${title} step needs to be complete before publishing.`;

export interface PublishRequest {
  expected_version: number;
  root_node_id: string | null;
  canvas: CanvasDocument;
  steps: Array<{ id: string; config: StepConfig }>;
}

export interface PreparedPublish {
  /** The refusals in check order, each once; the first is the one shown. */
  problems: string[];
  compiled: CompiledCanvas;
  request: PublishRequest;
}

/**
 * Checks and builds the request in one pass over the canvas. Incoming call
 * must reach a step: an edge into an alias that leads nowhere (or into a
 * loop of aliases) would publish a flow whose calls reach nothing, so it is
 * refused like a missing edge.
 */
export function preparePublish(nodes: readonly FlowNode[], edges: readonly FlowEdge[], expectedVersion: number, context: CompileContext = {}): PreparedPublish {
  const flow = indexFlow(nodes, edges);
  const compiled = compileCanvas(nodes, edges, context, flow);
  const first = resolveBranch(flow, START_ID, NEXT);
  const problems: string[] = [];
  if (flow.edgeTarget(START_ID, NEXT) === null || first === null) problems.push(NOT_CONNECTED);
  const firstDraft = compiled.drafts.find((d) => d.canvasId === first);
  if (firstDraft) problems.push(firstStepIncomplete(firstDraft.title === UNKNOWN_STEP_TITLE ? "Unknown" : firstDraft.title));
  const root = first !== null && compiled.steps.some((s) => s.canvasId === first) ? first : null;
  return {
    problems: [...new Set(problems)],
    compiled,
    request: {
      expected_version: expectedVersion,
      root_node_id: root,
      canvas: canvasDocument(nodes, edges),
      steps: compiled.steps.map((s) => ({ id: s.canvasId, config: s.config })),
    },
  };
}

/** The success toast: how many steps went live and which kinds were kept as drafts. */
export function publishedMessage({ steps, drafts }: CompiledCanvas): string {
  const live = steps.length === 1 ? "1 step live" : `${steps.length} steps live`;
  if (drafts.length === 0) return `Call flow published — ${live}`;
  const titles = [...new Set(drafts.map((d) => d.title))].join(", ");
  return drafts.length === 1 ? `Published — ${live}, 1 saved as a draft (${titles})` : `Published — ${live}, ${drafts.length} saved as drafts (${titles})`;
}
