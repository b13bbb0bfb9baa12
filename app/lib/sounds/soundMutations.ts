// The library's writes: each answers {success, error}, is refused while the
// same kind of write runs, and stores what the service answers.
import { ApiError, createTeamSound, deleteTeamSound, runGuardedMutation, updateTeamSound } from "../api";
import { isServiceRecord, type ServiceRecord } from "../db/access/records";
import { deleteSound, syncSoundFromAPI } from "../db/tables/teamMedia";

export const SOUND_TEXTS = {
  create: { inProgress: "Upload already in progress", failure: "Failed to save sound" },
  update: { inProgress: "Update already in progress", failure: "Failed to update sound" },
  delete: { inProgress: "Delete already in progress", failure: "Failed to delete sound" },
} as const;

export type SoundWriteKind = keyof typeof SOUND_TEXTS;

export interface SoundWriteDeps {
  create: (body: unknown) => PromiseLike<unknown>;
  update: (id: string, body: unknown) => PromiseLike<unknown>;
  remove: (id: string) => PromiseLike<unknown>;
  store: (record: ServiceRecord) => Promise<unknown>;
  drop: (id: string) => Promise<void>;
  /** Tells the screens' queries the library changed. */
  changed: () => void;
}

export const serviceSoundDeps: Omit<SoundWriteDeps, "changed"> = {
  create: (body) => createTeamSound(body),
  update: (id, body) => updateTeamSound(id, body),
  remove: (id) => deleteTeamSound(id),
  store: (record) => syncSoundFromAPI(record),
  drop: (id) => deleteSound(id),
};

const record = (reply: unknown): ServiceRecord | null => {
  const data = reply && typeof reply === "object" ? (reply as { data?: unknown }).data : null;
  return isServiceRecord(data) ? data : null;
};
const succeeded = (reply: unknown) => Boolean(reply && typeof reply === "object" && (reply as { success?: unknown }).success);

export interface NewSound {
  name: string;
  audioData: string;
  duration?: number | null;
  saved?: boolean;
}

export type SoundResult = { success: true; id?: string; sound?: Record<string, unknown> } | { success: false; error: string };

/**
 * The three writes over one set of running flags. A 404 on rename or delete
 * means the sound is gone from the service, so its row goes too.
 */
export function createSoundWrites(deps: SoundWriteDeps, onBusy: (kind: SoundWriteKind, busy: boolean) => void = () => undefined) {
  const running: Record<SoundWriteKind, boolean> = { create: false, update: false, delete: false };

  /** Runs one write; `gone` tells that the service answered 404 for the sound. */
  async function guarded(
    kind: SoundWriteKind,
    action: () => PromiseLike<unknown>,
    needsRecord: boolean,
    after: (reply: unknown) => Promise<Record<string, unknown>>,
    goneId?: string,
  ): Promise<SoundResult> {
    const wasRunning = running[kind];
    if (!wasRunning) {
      running[kind] = true;
      onBusy(kind, true);
    }
    let gone = false;
    try {
      const result = (await runGuardedMutation(
        async () => {
          try {
            return await action();
          } catch (error) {
            gone = error instanceof ApiError && error.status === 404;
            throw error;
          }
        },
        {
          inProgress: wasRunning,
          inProgressMessage: SOUND_TEXTS[kind].inProgress,
          failureMessage: SOUND_TEXTS[kind].failure,
          isSuccess: (reply) => succeeded(reply) && (!needsRecord || record(reply) !== null),
          onSuccess: after,
        },
      )) as SoundResult;
      if (!result.success && gone && goneId) {
        await deps.drop(goneId).catch(() => undefined);
        deps.changed();
      }
      return result;
    } finally {
      if (!wasRunning) {
        running[kind] = false;
        onBusy(kind, false);
      }
    }
  }

  const stored = async (reply: unknown) => {
    const r = record(reply)!;
    await deps.store(r);
    deps.changed();
    return { id: String(r.id), sound: r };
  };

  return {
    isRunning: (kind: SoundWriteKind) => running[kind],
    createSound(sound: NewSound): Promise<SoundResult> {
      const body: Record<string, unknown> = { name: sound.name, audio_data: sound.audioData };
      if (sound.duration !== undefined && sound.duration !== null) body.duration = sound.duration;
      if (sound.saved !== undefined) body.saved = sound.saved;
      return guarded("create", () => deps.create(body), true, stored);
    },
    updateSound(id: string, body: Record<string, unknown>): Promise<SoundResult> {
      return guarded("update", () => deps.update(id, body), true, stored, id);
    },
    deleteSound(id: string): Promise<SoundResult> {
      return guarded(
        "delete",
        () => deps.remove(id),
        false,
        async () => {
          await deps.drop(id).catch(() => undefined);
          deps.changed();
          return {};
        },
        id,
      );
    },
  };
}

export type SoundWrites = ReturnType<typeof createSoundWrites>;
