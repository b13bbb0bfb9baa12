// The team's custom voices: made from a recorded or uploaded sample, renamed,
// removed, and their samples played back.
import { runGuardedMutation } from "../../../lib/api";

export const VOICE_TEXTS = {
  saved: "Custom voice saved",
  renamed: "Custom voice renamed",
  deleted: "Custom voice deleted",
  uploadBusy: "Upload already in progress",
  renameBusy: "Rename already in progress",
  deleteBusy: "Delete already in progress",
  saveFailed: "Failed to save custom voice",
  renameFailed: "Failed to rename custom voice",
  deleteFailed: "Failed to delete custom voice",
};

/** The audio type a sample plays as, from its file's extension. */
export function sampleType(filename: string): string {
  const ext = /\.([^./]+)$/.exec(filename)?.[1]?.toLowerCase();
  return ext === "mp3" ? "audio/mpeg" : ext === "m4a" ? "audio/mp4" : "audio/wav";
}

export interface VoiceCalls {
  create(body: { name: string; sample_audio: string; sample_filename: string }): PromiseLike<unknown>;
  rename(id: string, body: { name: string }): PromiseLike<unknown>;
  remove(id: string): PromiseLike<unknown>;
  sample(id: string): PromiseLike<unknown>;
  /** After every success: the receptionist data of every number is read again. */
  changed(): void;
  toast: { success(message: string): void; error(message: string): void };
}

type Kind = "upload" | "rename" | "delete";

/** The writes with their one-at-a-time guards, and a sample cache for one editor. */
export function createVoiceWrites(calls: VoiceCalls, onBusy: (kind: Kind, busy: boolean) => void = () => undefined) {
  const running = new Set<Kind>();
  const samples = new Map<string, Promise<string | null>>();
  async function run(kind: Kind, action: () => PromiseLike<unknown>, busy: string, failure: string, done: string): Promise<{ ok: boolean; reply?: unknown }> {
    let reply: unknown;
    const inProgress = running.has(kind);
    if (!inProgress) {
      running.add(kind);
      onBusy(kind, true);
    }
    try {
      const result = await runGuardedMutation(action, { inProgress, inProgressMessage: busy, failureMessage: failure, onSuccess: (r) => void (reply = r) });
      if (!result.success) {
        calls.toast.error(result.error);
        return { ok: false };
      }
      calls.toast.success(done);
      calls.changed();
      return { ok: true, reply };
    } finally {
      if (!inProgress) {
        running.delete(kind);
        onBusy(kind, false);
      }
    }
  }
  return {
    /** The new voice's id, or null when it was not made. */
    async create(name: string, sampleAudio: string, filename: string): Promise<string | null> {
      const r = await run("upload", () => calls.create({ name, sample_audio: sampleAudio, sample_filename: filename }), VOICE_TEXTS.uploadBusy, VOICE_TEXTS.saveFailed, VOICE_TEXTS.saved);
      const id = (r.reply as { data?: { id?: unknown } } | undefined)?.data?.id;
      return r.ok && typeof id === "string" ? id : null;
    },
    /** True when the name is settled (renamed, or nothing to do). */
    async rename(id: string, current: string, name: string): Promise<boolean> {
      const next = name.trim();
      if (next === "" || next === current) return true;
      return (await run("rename", () => calls.rename(id, { name: next }), VOICE_TEXTS.renameBusy, VOICE_TEXTS.renameFailed, VOICE_TEXTS.renamed)).ok;
    },
    async remove(id: string): Promise<boolean> {
      return (await run("delete", () => calls.remove(id), VOICE_TEXTS.deleteBusy, VOICE_TEXTS.deleteFailed, VOICE_TEXTS.deleted)).ok;
    },
    /** Fetched once; a failed fetch plays nothing (and is tried again next time). */
    sampleUrl(id: string): Promise<string | null> {
      let entry = samples.get(id);
      if (!entry) {
        entry = Promise.resolve(calls.sample(id)).then(
          (reply) => {
            const data = (reply as { success?: boolean; data?: { sample_audio?: unknown; sample_filename?: unknown } })?.data;
            if (typeof data?.sample_audio !== "string" || data.sample_audio === "") throw new Error("no sample");
            return `data:${sampleType(typeof data.sample_filename === "string" ? data.sample_filename : "")};base64,${data.sample_audio}`;
          },
        ).catch(() => {
          samples.delete(id);
          return null;
        });
        samples.set(id, entry);
      }
      return entry;
    },
  };
}
