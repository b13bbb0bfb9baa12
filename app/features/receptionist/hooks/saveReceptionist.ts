// Saving the receptionist: the draft first, then the number's triggers. A
// receptionist that saved stays saved when the number's write fails.
import { runGuardedMutation } from "../../../lib/api";
import { NUMBER_FAILURES } from "../../../lib/numbers";
import { readReceptionistAnswer, type ReceptionistAnswer } from "../../../lib/sounds";
import { actionChanges, draftProblem, type Draft, type NumberAction, type ReceptionistForm } from "../model/form";

export const SAVE_TEXTS = {
  inProgress: "Save already in progress",
  failure: "Failed to save AI receptionist",
  saved: "AI receptionist saved",
};

export interface SaveDeps {
  upsert(draft: Draft): PromiseLike<unknown>;
  /** The answer replaces the cached data and the local row. */
  stored(answer: ReceptionistAnswer): Promise<void>;
  updateNumber(body: Record<string, unknown>): Promise<{ success: boolean; error?: string | null }>;
  /** The after-hours action is kept in the business hours too. */
  numberChanged(body: Record<string, unknown>): void;
  toast: { success(message: string): void; error(message: string): void };
}

export interface SaveInput {
  form: ReceptionistForm;
  draft: Draft;
  /** The number's current actions, null while its detail is unknown. */
  actions: { noAnswer: NumberAction; outOfHours: NumberAction } | null;
  running: boolean;
}

/** True when everything saved (the host then closes). */
export async function saveReceptionist({ form, draft, actions, running }: SaveInput, deps: SaveDeps): Promise<boolean> {
  const problem = draftProblem(draft);
  if (problem) {
    deps.toast.error(problem);
    return false;
  }
  let answer: ReceptionistAnswer | null = null;
  const result = await runGuardedMutation(() => deps.upsert(draft), {
    inProgress: running,
    inProgressMessage: SAVE_TEXTS.inProgress,
    failureMessage: SAVE_TEXTS.failure,
    onSuccess: async (reply) => {
      answer = readReceptionistAnswer((reply as { data?: unknown }).data);
      await deps.stored(answer);
    },
  });
  if (!result.success) {
    deps.toast.error(result.error ?? SAVE_TEXTS.failure);
    return false;
  }
  const body = actions ? actionChanges(form, actions.noAnswer, actions.outOfHours) : null;
  if (body) {
    const written = await deps.updateNumber(body);
    if (!written.success) {
      deps.toast.error(written.error ?? NUMBER_FAILURES.update);
      return false;
    }
    deps.numberChanged(body);
  }
  deps.toast.success(SAVE_TEXTS.saved);
  return true;
}
