// The queue form's state: filled once per queue id from the stored row, then
// the user's own until saved or left (a later sync does not overwrite edits).
import { useCallback, useEffect, useRef, useState } from "react";
import { useTableStore } from "../../../lib/db";
import { formFromQueue, hasName, NEW_QUEUE, type QueueFormValues } from "../../../lib/queues";
import { error as toastError } from "../../../ui/foundations/toastStore";
import { saveQueue } from "../api/queueWrites";
import { queueRowsStore } from "./queueRows";

export interface QueueFormState {
  form: QueueFormValues;
  set<K extends keyof QueueFormValues>(field: K, value: QueueFormValues[K]): void;
  editing: boolean;
  isLoading: boolean;
  canSave: boolean;
  saving: boolean;
  save(): Promise<void>;
  /** Whether the form holds changes not saved yet. */
  dirty(): boolean;
  /** Lets go of the unsaved changes (the form is being left). */
  discard(): void;
}

export function useQueueForm(queueId: string | null, onSaved?: () => void): QueueFormState {
  const { records } = useTableStore(queueRowsStore);
  const row = queueId === null ? null : (records.find((r) => r.serverId === queueId) ?? null);
  const [form, setForm] = useState<QueueFormValues>(NEW_QUEUE);
  const filledFor = useRef<string | null | undefined>(undefined);
  const [saving, setSaving] = useState(false);
  const editing = queueId !== null;
  // The form as filled or last saved, and the form now, for what leaving would lose.
  const saved = useRef<string | null>(null);
  const current = useRef(form);
  current.current = form;

  useEffect(() => {
    if (filledFor.current === queueId) return;
    const fill = (values: QueueFormValues) => {
      saved.current = JSON.stringify(values);
      setForm(values);
    };
    if (queueId === null) {
      filledFor.current = null;
      fill(NEW_QUEUE);
    } else if (row) {
      filledFor.current = queueId;
      fill(formFromQueue(row));
    }
  }, [queueId, row]);

  const isLoading = editing && filledFor.current !== queueId;
  const set = useCallback(<K extends keyof QueueFormValues>(field: K, value: QueueFormValues[K]) => setForm((f) => ({ ...f, [field]: value })), []);
  const save = async () => {
    if (saving) return;
    setSaving(true);
    const result = await saveQueue(queueId, form);
    setSaving(false);
    if (result.success) {
      saved.current = JSON.stringify(form);
      onSaved?.();
    }
    else toastError(result.error || "Failed to save queue");
  };
  const dirty = useCallback(() => saved.current !== null && JSON.stringify(current.current) !== saved.current, []);
  const discard = useCallback(() => {
    saved.current = JSON.stringify(current.current);
  }, []);
  return { form, set, editing, isLoading, canSave: !isLoading && hasName(form) && !saving, saving, save, dirty, discard };
}
