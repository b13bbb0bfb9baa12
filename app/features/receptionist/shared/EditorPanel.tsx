// The nested panel the skill, tool and knowledge-source editors open in: a
// close button (and an optional header) at the top, a scrolling body, and a
// footer with Delete at the left and Cancel and the save button at the right.
import { Dialog } from "@base-ui/react/dialog";
import type { ReactNode } from "react";
import { ActionButton, CloseButton } from "../../../ui/foundations/buttons";
import { dialogLevels, type DialogLevel } from "../../../ui/foundations/levels";
import { LevelContext } from "../../../ui/foundations/levelContext";
import { useUnsavedArea } from "../../../lib/unsaved";
import { useUnsavedChangesQuestion } from "../../../ui/foundations/UnsavedChangesQuestion";

export interface EditorPanelProps {
  label: string;
  onClose: () => void;
  header?: ReactNode;
  children: ReactNode;
  /** Without it the panel has no save button and the footer offers "Close". */
  onSave?: () => void;
  saveLabel?: string;
  saving?: boolean;
  /** Only for an item that exists. */
  onDelete?: () => void;
  level?: DialogLevel;
  /**
   * Whether the panel holds edits not saved yet: leaving the place it was
   * opened from (a shortcut, another settings place, signing out, a reload)
   * asks first, and discarding closes the panel.
   */
  dirty?: () => boolean;
}

const clean = () => false;

export function EditorPanel({ label, onClose, header, children, onSave, saveLabel = "Save", saving = false, onDelete, level = "nested", dirty = clean }: EditorPanelProps) {
  const order = dialogLevels[level];
  const question = useUnsavedChangesQuestion(useUnsavedArea(), dirty, onClose, "nestedTop");
  return (
    <Dialog.Root open onOpenChange={(open) => !open && onClose()}>
      <Dialog.Portal>
        <Dialog.Backdrop className="fixed inset-0 bg-scrim" style={{ zIndex: order.backdrop }} />
        <Dialog.Popup
          aria-label={label}
          data-editor-panel=""
          className="fixed top-1/2 left-1/2 flex -translate-x-1/2 -translate-y-1/2 flex-col overflow-hidden rounded-2xl border border-line bg-raised text-fg shadow-pop outline-none"
          style={{ zIndex: order.surface, width: "min(880px, calc(100vw - 2rem))", height: "86vh" }}
        >
          <LevelContext.Provider value={level}>
            <div className="flex shrink-0 items-start justify-between gap-3 px-6 pt-5">
              <div className="min-w-0 flex-1">{header}</div>
              <Dialog.Close render={<CloseButton size={28} />} />
            </div>
            <div className="flex min-h-0 flex-1 flex-col gap-5 overflow-y-auto px-6 py-4">{children}</div>
            <div className="flex shrink-0 items-center gap-3 border-t border-line px-6 py-3">
              {onDelete && (
                <ActionButton variant="destructive" onClick={onDelete}>
                  Delete
                </ActionButton>
              )}
              <span className="flex-1" />
              <ActionButton variant="secondary" onClick={onClose}>
                {onSave ? "Cancel" : "Close"}
              </ActionButton>
              {onSave && (
                <ActionButton onClick={onSave} disabled={saving}>
                  {saveLabel}
                </ActionButton>
              )}
            </div>
          </LevelContext.Provider>
        </Dialog.Popup>
      </Dialog.Portal>
      {question}
    </Dialog.Root>
  );
}

/** A labelled block of an editor: its title, a hint under it and the field. */
export function EditorField({ title, hint, children }: { title: string; hint?: ReactNode; children: ReactNode }) {
  return (
    <section className="flex flex-col gap-1.5" aria-label={title}>
      <h3 className="text-[13px] leading-[18px] font-medium">{title}</h3>
      {hint && <p className="text-[12px] leading-[16px] text-fg-muted">{hint}</p>}
      {children}
    </section>
  );
}
