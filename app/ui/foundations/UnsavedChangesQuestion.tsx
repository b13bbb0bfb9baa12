// The question an editor asks before it is left with unsaved changes, for
// editors that have no words of their own for it.
import { useRef, useState, type ReactNode } from "react";
import { useUnsavedChangesGuard, type UnsavedArea } from "../../lib/unsaved";
import { ActionButton } from "./buttons";
import { DialogShell } from "./DialogShell";
import type { DialogLevel } from "./levels";

export const UNSAVED_TITLE = "Discard changes?";
export const UNSAVED_TEXT = "You have unsaved changes. If you leave now, they'll be lost.";

/**
 * Registers the editor and answers the question's dialog to render. Every
 * exit that would take the editor down asks while `dirty()` holds;
 * "Discard changes" calls `discard` (so the editor no longer holds the
 * changes) and then leaves.
 */
export function useUnsavedChangesQuestion(area: UnsavedArea, dirty: () => boolean, discard: () => void, level: DialogLevel = "nested"): ReactNode {
  const [asking, setAsking] = useState(false);
  const pending = useRef<(() => void) | null>(null);
  useUnsavedChangesGuard(area, dirty, (leave) => {
    pending.current = leave;
    setAsking(true);
  });
  const keep = () => {
    pending.current = null;
    setAsking(false);
  };
  const drop = () => {
    const leave = pending.current;
    pending.current = null;
    setAsking(false);
    discard();
    leave?.();
  };
  return (
    <DialogShell
      open={asking}
      onOpenChange={(open) => !open && keep()}
      title={UNSAVED_TITLE}
      width={420}
      level={level}
      footer={
        <>
          <ActionButton variant="secondary" onClick={keep}>
            Keep editing
          </ActionButton>
          <ActionButton variant="destructive" onClick={drop}>
            Discard changes
          </ActionButton>
        </>
      }
    >
      <p className="text-[14px] leading-[20px] text-fg-muted">{UNSAVED_TEXT}</p>
    </DialogShell>
  );
}
