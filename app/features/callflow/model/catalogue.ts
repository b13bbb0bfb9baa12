// The step catalogue: every kind a call flow can hold, in palette order, and
// the translations between a step's data and the service's configuration.
import { isFields } from "./fields";
import { dialByExtension, endCall, phoneMenu, play } from "./kinds/audioSteps";
import type { ReadBack, StepKind } from "./kinds/kind";
import { aiReceptionist, businessHours, goToStep, sendSms, voicemail } from "./kinds/otherSteps";
import { callQueue, forward, lastAgent, ring } from "./kinds/ringSteps";
import { NEXT, type Branch, type BranchTargets, type CompileContext, type StepConfig, type StepData, type StepKindType, type Tone } from "./stepData";

export type { ReadBack, StepKind } from "./kinds/kind";

export const STEP_KINDS: readonly StepKind[] = [
  play,
  ring,
  lastAgent,
  callQueue,
  forward,
  voicemail,
  endCall,
  phoneMenu,
  dialByExtension,
  businessHours,
  goToStep,
  aiReceptionist,
  sendSms,
];

/** The entry node: not in the palette, never compiled. */
export const START_KIND = { type: "start", title: "Incoming call", subtitle: "When someone calls", tone: "blue" as Tone } as const;

/** What a node of a kind this client does not know is called. */
export const UNKNOWN_STEP_TITLE = "Unknown step";

const byType = new Map<string, StepKind>(STEP_KINDS.map((k) => [k.type, k]));
const byStepType = new Map<string, StepKind>(STEP_KINDS.filter((k) => k.stepType).map((k) => [k.stepType!, k]));

/** The catalogue's kind of that name; never `start`, never an inherited name such as "__proto__". */
export const stepKind = (type: unknown): StepKind | null => (typeof type === "string" ? (byType.get(type) ?? null) : null);

export const isStepKindType = (type: unknown): type is StepKindType => stepKind(type) !== null;

/** The node's branches in order; a node of an unknown kind has none. */
export function branchesOf(data: StepData): Branch[] {
  if (data.kind === START_KIND.type) return [{ key: NEXT, label: null }];
  return stepKind(data.kind)?.branches(data) ?? [];
}

/** The title a node shows: its kind's, or "Unknown step". */
export function titleOf(data: StepData): string {
  if (data.kind === START_KIND.type) return START_KIND.title;
  return stepKind(data.kind)?.title ?? UNKNOWN_STEP_TITLE;
}

/** The service configuration of a step, or null while it is incomplete (or cannot be compiled at all). */
export function compile(data: StepData, targets: BranchTargets = {}, context: CompileContext = {}): StepConfig | null {
  const kind = stepKind(data.kind);
  if (!kind?.compile || !kind.stepType) return null;
  const config = kind.compile(data, targets, context);
  return config ? { node_type: kind.stepType, ...config } : null;
}

/** A service node's data and branches, or null for a node type the catalogue does not hold. */
export function readBack(nodeType: unknown, config: unknown): ReadBack | null {
  const kind = typeof nodeType === "string" ? byStepType.get(nodeType) : undefined;
  if (!kind?.readBack) return null;
  return kind.readBack(isFields(config) ? config : {});
}
