// The questions the editor asks: discard unsaved changes, and what to do
// when a newer version was published since this copy was opened.
import { ActionButton } from "../../../ui/foundations/buttons";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import type { PublishDescription } from "../model";

export type DiscardReason = "close" | "load-latest" | "retry-load";

const LOAD_REPLACES = "Your call flow has unsaved changes. Loading the latest version replaces them.";
const DISCARD_TEXT: Record<DiscardReason, string> = {
  close: "Your call flow has unsaved changes. If you leave now, they'll be lost.",
  "load-latest": LOAD_REPLACES,
  "retry-load": LOAD_REPLACES,
};

export function DiscardDialog({ reason, onKeep, onDiscard }: { reason: DiscardReason | null; onKeep: () => void; onDiscard: () => void }) {
  return (
    <DialogShell
      open={reason !== null}
      onOpenChange={(open) => !open && onKeep()}
      title="Discard changes?"
      width={420}
      level="nested"
      footer={
        <>
          <ActionButton variant="secondary" onClick={onKeep}>
            Keep editing
          </ActionButton>
          <ActionButton variant="destructive" onClick={onDiscard}>
            Discard changes
          </ActionButton>
        </>
      }
    >
      <p className="text-[14px] leading-[20px] text-fg-muted">{reason ? DISCARD_TEXT[reason] : ""}</p>
    </DialogShell>
  );
}

export function ConflictDialog({ open, newer, onDismiss, onLoadLatest, onPublishAnyway }: { open: boolean; newer: PublishDescription | null; onDismiss: () => void; onLoadLatest: () => void; onPublishAnyway: () => void }) {
  return (
    <DialogShell
      open={open}
      onOpenChange={(next) => !next && onDismiss()}
      title="This call flow has a newer version"
      width={440}
      level="nested"
      footer={
        <>
          <ActionButton variant="secondary" onClick={onLoadLatest}>
            Load latest
          </ActionButton>
          <ActionButton variant="destructive" onClick={onPublishAnyway}>
            Publish mine anyway
          </ActionButton>
        </>
      }
    >
      <p className="text-[14px] leading-[20px] text-fg-muted">
        {newer ? `${newer.who} published it ${newer.when}, after you opened it. Publishing yours replaces that version, including any steps added in it.` : ""}
      </p>
    </DialogShell>
  );
}
