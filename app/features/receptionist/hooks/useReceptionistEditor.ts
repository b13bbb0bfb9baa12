// The editor's state for one number: its data, the form (set once per
// opening), the draft and the save.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { upsertAiReceptionist } from "../../../lib/api";
import { useFlag } from "../../../lib/flags";
import { businessHoursKeys, useNumberDetail, useNumberUpdates, type NumberDetail } from "../../../lib/numbers";
import { chosenVoice, receptionistKey, storeReceptionistAnswer, useReceptionistData, type ReceptionistData } from "../../../lib/sounds";
import * as toasts from "../../../ui/foundations/toastStore";
import { formChanged, formDraft, initialForm, type Draft, type NumberAction, type ReceptionistForm } from "../model/form";
import { saveReceptionist } from "./saveReceptionist";

export interface ReceptionistEditor {
  numberId: string;
  data: ReceptionistData;
  detail: NumberDetail | null;
  lineName: string;
  form: ReceptionistForm | null;
  ready: boolean;
  saving: boolean;
  change(patch: Partial<ReceptionistForm>): void;
  /** The draft of the form as it stands (unsaved changes included). */
  draft(): Draft | null;
  /** True when everything saved. */
  save(): Promise<boolean>;
  /** Whether the form holds changes not saved yet. */
  dirty(): boolean;
  /** Lets go of the unsaved changes (the editor is being left). */
  discard(): void;
}

export function numberActions(detail: NumberDetail): { noAnswer: NumberAction; outOfHours: NumberAction } {
  return {
    noAnswer: { type: detail.noAnswerAction, voicemailId: detail.noAnswerVoicemailId },
    outOfHours: { type: detail.outOfHoursAction, voicemailId: detail.outOfHoursVoicemailId },
  };
}

export function useReceptionistEditor(numberId: string): ReceptionistEditor {
  const data = useReceptionistData(numberId);
  const { detail } = useNumberDetail(numberId);
  const updates = useNumberUpdates(numberId);
  const client = useQueryClient();
  const speedFlag = useFlag("enable_speech_speed");
  const [form, setForm] = useState<ReceptionistForm | null>(null);
  const [saving, setSaving] = useState(false);
  const running = useRef(false);
  // The form as it was filled or last saved: what leaving would lose is measured against it.
  const saved = useRef<ReceptionistForm | null>(null);

  // Once per opening, as soon as both the receptionist and the number are known.
  useEffect(() => {
    if (form || !data.loaded || !detail) return;
    const actions = numberActions(detail);
    const filled = initialForm(data.receptionist, data.voices[0]?.id ?? null, actions.noAnswer, actions.outOfHours);
    saved.current = filled;
    setForm(filled);
  }, [form, data.loaded, data.receptionist, data.voices, detail]);

  const formRef = useRef(form);
  formRef.current = form;
  const dataRef = useRef(data);
  dataRef.current = data;

  const draft = useCallback((): Draft | null => {
    const f = formRef.current;
    if (!f) return null;
    return formDraft(f, chosenVoice(dataRef.current.voices, f.voiceId)?.id ?? null, speedFlag);
  }, [speedFlag]);

  const save = useCallback(async () => {
    const f = formRef.current;
    const d = draft();
    if (!f || !d) return false;
    const wasRunning = running.current;
    if (!wasRunning) {
      running.current = true;
      setSaving(true);
    }
    try {
      const done = await saveReceptionist(
        { form: f, draft: d, actions: detail ? numberActions(detail) : null, running: wasRunning },
        {
          upsert: (body) => upsertAiReceptionist(numberId, body),
          stored: async (answer) => {
            client.setQueryData(receptionistKey(numberId), answer);
            await storeReceptionistAnswer(numberId, answer);
          },
          updateNumber: (body) => updates.updatePhoneNumber(body),
          numberChanged: () => void client.invalidateQueries({ queryKey: businessHoursKeys.sync(numberId) }),
          toast: toasts,
        },
      );
      if (done) saved.current = f;
      return done;
    } finally {
      if (!wasRunning) {
        running.current = false;
        setSaving(false);
      }
    }
  }, [client, detail, draft, numberId, updates]);

  const change = useCallback((patch: Partial<ReceptionistForm>) => setForm((f) => (f ? { ...f, ...patch } : f)), []);
  const dirty = useCallback(() => {
    const f = formRef.current;
    return f !== null && saved.current !== null && formChanged(f, saved.current);
  }, []);
  const discard = useCallback(() => {
    saved.current = formRef.current;
  }, []);
  const lineName = detail ? detail.name || detail.display : "";
  return useMemo(
    () => ({ numberId, data, detail, lineName, form, ready: form !== null, saving, change, draft, save, dirty, discard }),
    [numberId, data, detail, lineName, form, saving, change, draft, save, dirty, discard],
  );
}
