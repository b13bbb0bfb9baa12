import type { ReactNode } from "react";
import type { StepData } from "../../model";
import type { BranchHandle } from "../branchHandle";

export interface StepSettingsSlots {
  /** The "Set up receptionist" control (the receptionist dialog's opener). */
  setUpReceptionist: (numberId: string) => ReactNode;
  /** The queue form inside the queue panel; `done` goes back to the step after a save. */
  queueForm: (queueId: string, done: () => void) => ReactNode;
}

export interface SectionProps {
  nodeId: string;
  data: StepData;
  numberId: string;
  change(patch: Partial<StepData>): void;
  branches: BranchHandle;
  slots: StepSettingsSlots;
  openQueue(queueId: string): void;
}
