// What a step's card shows under its title, and the team data it is made from.
import type { RingTarget, TargetDisplay } from "../../../lib/numbers";
import type { WeeklyHours } from "../../../lib/schedule/weeklyHours";
import type { StepKindType } from "../model";

export interface SummaryPerson {
  key: string;
  name: string | null;
  email: string | null;
  photoUrl: string | null;
}

export type SummarySubject =
  | { type: "clip"; words: string; length: string | null }
  | { type: "people"; people: SummaryPerson[]; label: string }
  | { type: "week"; open: boolean[] }
  | { type: "step"; kind: StepKindType | "start"; label: string }
  | { type: "quote"; words: string; lines: 1 | 2 };

export interface StepSummary {
  headline: string;
  subject: SummarySubject | null;
  facts: string | null;
  missing: string | null;
}

export interface FlowSummaryContext {
  target(target: RingTarget): TargetDisplay;
  queue(id: string): { name: string; members: SummaryPerson[]; distributionLabel: string } | null;
  greeting(id: string): { name: string; soundName: string | null; duration: number | null } | null;
  voiceName(id: string | null | undefined): string | null;
  /** The number's receptionist voice. */
  receptionistVoice: string | null;
  /** The number's own hours; null when it has none (or they have not loaded). */
  businessHours: { week: WeeklyHours; timezone: string | null } | null;
  soundName(id: string): string | null;
}
