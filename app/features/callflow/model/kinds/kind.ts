import type { Branch, BranchTargets, CompileContext, StepConfig, StepData, StepKindType, Tone } from "../stepData";
import type { Fields } from "../fields";

/** What the service's configuration reads back as: the step's data and where its branches lead. */
export interface ReadBack {
  data: StepData;
  branches: Record<string, string>;
}

export interface StepKind {
  type: StepKindType;
  title: string;
  subtitle: string;
  tone: Tone;
  panelTitle?: string;
  /** The service's node type; null for an alias that is never compiled. */
  stepType: string | null;
  branches(data: StepData): Branch[];
  /** The configuration without `node_type`, or null while the step is incomplete. */
  compile?(data: StepData, targets: BranchTargets, context: CompileContext): StepConfig | null;
  readBack?(config: Fields): ReadBack;
}

/** The target of a branch as a configuration value: the step id or null. */
export const target = (targets: BranchTargets, key: string): string | null => targets[key] ?? null;

export const only = (key: string, label: string | null = null): Branch[] => [{ key, label }];
