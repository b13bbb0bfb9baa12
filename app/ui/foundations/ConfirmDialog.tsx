import { useRef, useState, type ReactNode } from "react";
import { ActionButton } from "./buttons";
import { DialogShell } from "./DialogShell";
import type { DialogLevel } from "./levels";

interface ConfirmDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  title: ReactNode;
  message: ReactNode;
  confirmLabel: string;
  busyLabel?: string;
  destructive?: boolean;
  level?: DialogLevel;
  /** Answers true when the dialog may close. */
  onConfirm: () => boolean | Promise<boolean>;
}

export function ConfirmDialog({ open, onOpenChange, title, message, confirmLabel, busyLabel = "Working…", destructive, level, onConfirm }: ConfirmDialogProps) {
  const [busy, setBusy] = useState(false);
  const running = useRef(false);

  const confirm = async () => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    let done = false;
    try {
      done = await onConfirm();
    } finally {
      running.current = false;
      setBusy(false);
    }
    if (done) onOpenChange(false);
  };

  return (
    <DialogShell
      open={open}
      onOpenChange={(next) => {
        if (!next && running.current) return;
        onOpenChange(next);
      }}
      title={title}
      width={400}
      level={level}
      footer={
        <>
          <ActionButton variant="secondary" disabled={busy} onClick={() => onOpenChange(false)}>
            Cancel
          </ActionButton>
          <ActionButton variant={destructive ? "destructive" : "primary"} disabled={busy} onClick={() => void confirm()}>
            {busy ? busyLabel : confirmLabel}
          </ActionButton>
        </>
      }
    >
      <div className="text-[14px] leading-[20px] text-fg-muted">{message}</div>
    </DialogShell>
  );
}
