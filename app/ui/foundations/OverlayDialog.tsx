import { Dialog } from "@base-ui/react/dialog";
import type { ReactNode } from "react";
import { cn } from "./cn";
import { dialogLevels, type DialogLevel } from "./levels";
import { LevelContext } from "./levelContext";

interface OverlayDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  variant?: "overlay" | "panel";
  /** Width of the panel variant. */
  width?: number;
  nested?: boolean;
  level?: DialogLevel;
  forceBackdrop?: boolean;
  className?: string;
  /** Accessible name of the dialog. */
  label?: string;
  children?: ReactNode;
}

/** The large dialog of settings-like screens, on a 65 % scrim. */
export function OverlayDialog({ open, onOpenChange, variant = "overlay", width = 640, nested, level, forceBackdrop = true, className, label, children }: OverlayDialogProps) {
  const chosen: DialogLevel = level ?? (nested ? "dialog" : "overlay");
  const order = dialogLevels[chosen];
  const margin = "clamp(20px, calc(10vh - 40px), 60px)";
  return (
    <Dialog.Root open={open} onOpenChange={(next) => onOpenChange(next)}>
      <Dialog.Portal>
        <Dialog.Backdrop
          forceRender={forceBackdrop}
          className="fixed inset-0 bg-black/65 transition-opacity duration-300 data-[ending-style]:opacity-0 data-[starting-style]:opacity-0"
          style={{ zIndex: order.backdrop }}
        />
        <Dialog.Popup
          aria-label={label}
          data-variant={variant}
          className={cn(
            "fixed flex flex-col overflow-hidden bg-raised text-fg shadow-pop outline-none transition-[opacity,scale] duration-300 data-[ending-style]:scale-[0.97] data-[ending-style]:opacity-0 data-[starting-style]:scale-[0.97] data-[starting-style]:opacity-0",
            variant === "overlay"
              ? "inset-0 rounded-none sm:inset-x-0 sm:mx-auto sm:w-[min(calc(100vw-160px),1400px)] sm:rounded-2xl sm:[top:var(--ov-margin)] sm:[bottom:var(--ov-margin)]"
              : "top-1/2 left-1/2 max-h-[calc(100vh-2rem)] max-w-[calc(100vw-2rem)] -translate-x-1/2 -translate-y-1/2 rounded-2xl",
            className,
          )}
          style={{ zIndex: order.surface, ["--ov-margin" as string]: margin, width: variant === "panel" ? width : undefined }}
        >
          <LevelContext.Provider value={chosen}>{children}</LevelContext.Provider>
        </Dialog.Popup>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
