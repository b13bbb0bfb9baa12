// Snippet writes: the service first, then the returned snippet (or the
// deletion) in the local table. One write of each kind runs at a time.
import { createSnippet, deleteSnippet, runGuardedMutation, updateSnippet, type ApiEnvelope } from "../../../lib/api";
import { deleteSnippetLocal, upsertSnippet } from "../../../lib/db";
import { isServiceRecord } from "../../../lib/db/access/records";
import type { SnippetVisibility } from "../snippetShape";

export interface SnippetDraft {
  name: string;
  body: string;
  visibility: SnippetVisibility;
  /** Empty for all numbers. */
  numberIds: string[];
}

const running = { create: false, update: false, delete: false };

async function exclusive<T>(kind: keyof typeof running, run: (busy: boolean) => Promise<T>): Promise<T> {
  const busy = running[kind];
  if (!busy) running[kind] = true;
  try {
    return await run(busy);
  } finally {
    if (!busy) running[kind] = false;
  }
}

const isSaved = (answer: ApiEnvelope) => Boolean(answer?.success && isServiceRecord(answer.data));
const store = async (answer: ApiEnvelope) => {
  if (isServiceRecord(answer.data)) await upsertSnippet(answer.data);
};

const payload = (draft: SnippetDraft) => ({
  name: draft.name.trim(),
  body: draft.body.trim(),
  visibility: draft.visibility,
  number_ids: draft.numberIds,
});

/** Creates a snippet, or updates the one with `id`; the saved snippet is stored locally. */
export function saveSnippet(id: string | null, draft: SnippetDraft) {
  if (id === null) {
    return exclusive("create", (inProgress) =>
      runGuardedMutation(() => createSnippet(payload(draft)), {
        inProgress,
        inProgressMessage: "Create already in progress",
        failureMessage: "Failed to create snippet",
        isSuccess: isSaved,
        onSuccess: store,
      }),
    );
  }
  return exclusive("update", (inProgress) =>
    runGuardedMutation(() => updateSnippet(id, payload(draft)), {
      inProgress,
      inProgressMessage: "Update already in progress",
      failureMessage: "Failed to update snippet",
      isSuccess: isSaved,
      onSuccess: store,
    }),
  );
}

/** Deletes a snippet; its local row goes once the service said yes. */
export function removeSnippet(id: string) {
  return exclusive("delete", (inProgress) =>
    runGuardedMutation(() => deleteSnippet(id), {
      inProgress,
      inProgressMessage: "Delete already in progress",
      failureMessage: "Failed to delete snippet",
      isSuccess: (answer: ApiEnvelope) => Boolean(answer?.success),
      onSuccess: async () => {
        await deleteSnippetLocal(id);
      },
    }),
  );
}
