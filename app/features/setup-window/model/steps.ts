// The window's steps: a phone browser has no test ring (the call would ring
// the phone it is on).
import { phonePlatform } from "../../../lib/apps";

export type StepId = "pick" | "set-up" | "test" | "app";
/** "works" follows a good test and counts as the test in the step list. */
export type WindowStep = StepId | "works";

export const STEP_TEXT: Record<StepId, { title: string; hint: string }> = {
  pick: { title: "Pick your number", hint: "Included in your plan" },
  "set-up": { title: "Set it up", hint: "Who it rings, and when" },
  test: { title: "Test ring", hint: "Make sure it rings" },
  app: { title: "Get the app", hint: "Answer calls on your phone" },
};

export function stepsFor(userAgent: string): StepId[] {
  return phonePlatform(userAgent) ? ["pick", "set-up", "app"] : ["pick", "set-up", "test", "app"];
}

export const listedStep = (step: WindowStep): StepId => (step === "works" ? "test" : step);

/** The step after this one, or null at the end. */
export function nextStep(steps: readonly StepId[], step: WindowStep): StepId | null {
  const at = steps.indexOf(listedStep(step));
  return at >= 0 && at + 1 < steps.length ? steps[at + 1]! : null;
}

export function previousStep(steps: readonly StepId[], step: WindowStep): StepId | null {
  const at = steps.indexOf(listedStep(step));
  return at > 0 ? steps[at - 1]! : null;
}

const WORDS = ["Zero", "One", "Two", "Three", "Four", "Five"];
export const stepCountText = (count: number) => `${WORDS[count] ?? String(count)} quick steps · about 3 minutes`;
