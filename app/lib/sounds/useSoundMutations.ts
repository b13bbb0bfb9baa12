import { useMemo, useState } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { createSoundWrites, serviceSoundDeps, type SoundWriteKind } from "./soundMutations";
import { soundKeys } from "./useSounds";

/** `createSound`, `updateSound`, `deleteSound` with their running flags. */
export function useSoundMutations() {
  const client = useQueryClient();
  const [busy, setBusy] = useState<Record<SoundWriteKind, boolean>>({ create: false, update: false, delete: false });
  const writes = useMemo(
    () =>
      createSoundWrites(
        { ...serviceSoundDeps, changed: () => void client.invalidateQueries({ queryKey: soundKeys.all }) },
        (kind, on) => setBusy((b) => ({ ...b, [kind]: on })),
      ),
    [client],
  );
  return {
    createSound: writes.createSound,
    updateSound: writes.updateSound,
    deleteSound: writes.deleteSound,
    isCreating: busy.create,
    isUpdating: busy.update,
    isDeleting: busy.delete,
  };
}

export type SoundMutations = ReturnType<typeof useSoundMutations>;
