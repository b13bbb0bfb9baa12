import type { TeamSound } from "../../lib/sounds";
import { DeleteRow, RenameRow } from "./parts";
import type { LibraryActions } from "./useLibraryActions";

interface LibraryRowEditProps {
  sound: TeamSound;
  kind: "rename" | "delete";
  actions: LibraryActions;
  /** Back to the plain row: after a save, a delete, or Cancel. */
  onClose: () => void;
  /** After the sound is gone from the library. */
  onRemoved?: () => void;
}

/** A library sound's row while it is renamed or its deletion is confirmed. */
export function LibraryRowEdit({ sound, kind, actions, onClose, onRemoved }: LibraryRowEditProps) {
  if (kind === "rename") {
    return (
      <RenameRow
        initial={sound.name}
        noun="sound"
        saving={actions.isUpdating}
        onCancel={onClose}
        onSave={async (name) => {
          if (await actions.rename(sound, name)) onClose();
        }}
      />
    );
  }
  return (
    <DeleteRow
      name={sound.name}
      deleting={actions.isDeleting}
      onCancel={onClose}
      onDelete={async () => {
        const removed = await actions.remove(sound);
        onClose();
        if (removed) onRemoved?.();
      }}
    />
  );
}
