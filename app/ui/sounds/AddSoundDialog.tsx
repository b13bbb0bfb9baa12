import { checkClip, clipDataUrl, useSoundMutations } from "../../lib/sounds";
import type { DialogLevel } from "../foundations/levels";
import * as toasts from "../foundations/toastStore";
import { ADD_SOUND_TEXTS, ClipDialog, type ClipToSave } from "./ClipDialog";

/** The clip dialog for a new library sound; the new id goes to `onCreated`. */
export function AddSoundDialog({ open, onOpenChange, onCreated, level }: { open: boolean; onOpenChange: (open: boolean) => void; onCreated?: (id: string) => void; level?: DialogLevel }) {
  const { createSound } = useSoundMutations();
  const save = async ({ file, name, seconds }: ClipToSave) => {
    const check = checkClip(file, "library");
    if (!check.ok) {
      toasts.error(check.error);
      return false;
    }
    const result = await createSound({ name, audioData: await clipDataUrl(file, check.type), duration: seconds });
    if (!result.success) {
      toasts.error(result.error);
      return false;
    }
    toasts.success("Sound added");
    if (result.id) onCreated?.(result.id);
    return true;
  };
  return <ClipDialog open={open} onOpenChange={onOpenChange} texts={ADD_SOUND_TEXTS} onSave={save} level={level} />;
}
