// What screens listing the library share: the one preview player, whether
// the user may manage sounds, the add dialog's state, rename and remove.
import { useState } from "react";
import { usePermissions } from "../../lib/profile/useProfile";
import { usePreviewPlayer, useSoundMutations, type PreviewPlayer, type TeamSound } from "../../lib/sounds";
import * as toasts from "../foundations/toastStore";

export function useLibraryActions(shared?: PreviewPlayer) {
  const own = usePreviewPlayer();
  const player = shared ?? own;
  const { canManageNumbers } = usePermissions();
  const mutations = useSoundMutations();
  const [addOpen, setAddOpen] = useState(false);

  /** Trims; an empty or unchanged name succeeds without a call. */
  async function rename(sound: TeamSound, next: string): Promise<boolean> {
    const name = next.trim();
    if (name === "" || name === sound.name) return true;
    const result = await mutations.updateSound(sound.id, { name });
    if (result.success) toasts.success("Sound renamed");
    else toasts.error(result.error);
    return true;
  }

  async function remove(sound: TeamSound): Promise<boolean> {
    if (player.playingId === sound.id) player.stop();
    const result = await mutations.deleteSound(sound.id);
    if (result.success) toasts.success("Sound deleted");
    else toasts.error(result.error);
    return result.success;
  }

  return { player, canManage: canManageNumbers, addOpen, setAddOpen, rename, remove, isUpdating: mutations.isUpdating, isDeleting: mutations.isDeleting };
}

export type LibraryActions = ReturnType<typeof useLibraryActions>;
