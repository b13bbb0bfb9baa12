import { useState, type ReactNode } from "react";
import { ConfirmDialog } from "../../../ui/foundations/ConfirmDialog";
import { deleteContact } from "../api/contactOperations";
import { fullName } from "../contactShape";
import { attempt } from "../feedback";
import { namedContactOf } from "../openers";

/** Deleting the named contact of a number, after a confirmation. */
export function useDeleteContact(): { requestDelete: (number: string) => void; deleteDialog: ReactNode } {
  const [target, setTarget] = useState<{ id: string; name: string } | null>(null);
  const [open, setOpen] = useState(false);

  const requestDelete = (number: string) => {
    void namedContactOf(number).then((row) => {
      if (!row) return;
      setTarget({ id: row.serverId, name: fullName(row.firstName, row.lastName) });
      setOpen(true);
    });
  };

  const deleteDialog = (
    <ConfirmDialog
      open={open}
      onOpenChange={setOpen}
      title="Delete contact"
      message={
        <>
          <strong className="font-semibold text-fg">{target?.name}</strong> will be removed for everyone on the team. Calls and messages stay, but they'll show the number instead of the name.
        </>
      }
      confirmLabel="Delete contact"
      busyLabel="Deleting…"
      destructive
      onConfirm={() => (target ? attempt(() => deleteContact(target.id), "Couldn't delete contact", "Contact deleted") : Promise.resolve(true))}
    />
  );
  return { requestDelete, deleteDialog };
}
