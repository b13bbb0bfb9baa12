import { Dialog } from "@base-ui/react/dialog";
import { useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { CloseButton } from "./buttons";
import { cn } from "./cn";
import { dialogPlacement } from "./dialogPlacement";
import { dialogLevels, type DialogLevel } from "./levels";
import { LevelContext } from "./levelContext";

export interface DialogShellProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  title: ReactNode;
  width?: number;
  height?: number;
  maxHeight?: number;
  level?: DialogLevel;
  footer?: ReactNode;
  bodyClassName?: string;
  footerClassName?: string;
  backdropClassName?: string;
  forceBackdrop?: boolean;
  children?: ReactNode;
}

/** Keeps the vertical placement rule up to date as the dialog or the window changes size. */
function usePlacement(open: boolean) {
  const ref = useRef<HTMLDivElement>(null);
  const [centre, setCentre] = useState<number | null>(null);
  useLayoutEffect(() => {
    if (!open) return;
    let observed: HTMLElement | null = null;
    let observer: ResizeObserver | null = null;
    const measure = () => {
      const el = ref.current;
      if (!el) return;
      if (observer && observed !== el) {
        observer.disconnect();
        observer.observe(el);
        observed = el;
      }
      const placement = dialogPlacement(el.offsetHeight, window.innerHeight);
      setCentre(placement.kind === "upper" ? placement.centre : null);
    };
    if (typeof ResizeObserver !== "undefined") observer = new ResizeObserver(measure);
    // The popup mounts inside the portal after this effect's first run; measure on the next frame too.
    measure();
    const frame = requestAnimationFrame(measure);
    window.addEventListener("resize", measure);
    return () => {
      cancelAnimationFrame(frame);
      observer?.disconnect();
      window.removeEventListener("resize", measure);
    };
  }, [open]);
  return { ref, centre };
}

/**
 * What had the focus when the dialog opened, read while the opening renders:
 * before a field inside takes the focus with autoFocus, and before the
 * dialog's own focus trap looks (by then it finds that field, which is gone
 * once the dialog closes). Dialogs opened through the settings route have no
 * trigger, so this is the only record of what opened them.
 */
function useOpener(open: boolean) {
  const opener = useRef<HTMLElement | null>(null);
  const wasOpen = useRef(false);
  if (open && !wasOpen.current && typeof document !== "undefined") {
    const active = document.activeElement;
    opener.current = active instanceof HTMLElement && active !== document.body ? active : null;
  }
  wasOpen.current = open;
  return opener;
}

/**
 * Where the focus goes when the dialog closes: back to its opener while that
 * is still on screen and not behind another open dialog. Focus that has
 * already moved on to something else stays there; with no usable opener the
 * dialog's own rule applies.
 */
export function closingFocus(opener: HTMLElement | null, popup: HTMLElement | null, doc: Document = document): HTMLElement | boolean {
  if (!opener?.isConnected || opener.closest("[inert]")) return true;
  const holders = [...doc.querySelectorAll<HTMLElement>('[role="dialog"][data-open], [role="alertdialog"][data-open]')].filter((el) => el !== popup);
  const top = holders[holders.length - 1];
  if (top && !top.contains(opener)) return true;
  const now = doc.activeElement;
  if (now && now !== doc.body && !popup?.contains(now) && now !== opener) return false;
  return opener;
}

export function DialogShell({
  open,
  onOpenChange,
  title,
  width = 471,
  height,
  maxHeight,
  level = "dialog",
  footer,
  bodyClassName,
  footerClassName,
  backdropClassName,
  forceBackdrop = true,
  children,
}: DialogShellProps) {
  const order = dialogLevels[level];
  const { ref, centre } = usePlacement(open);
  const opener = useOpener(open);
  return (
    <Dialog.Root open={open} onOpenChange={(next) => onOpenChange(next)}>
      <Dialog.Portal>
        <Dialog.Backdrop
          forceRender={forceBackdrop}
          className={cn("fixed inset-0 bg-scrim transition-opacity duration-150 data-[ending-style]:opacity-0 data-[starting-style]:opacity-0", backdropClassName)}
          style={{ zIndex: order.backdrop }}
        />
        <Dialog.Popup
          ref={ref}
          finalFocus={() => closingFocus(opener.current, ref.current)}
          data-level={level}
          data-placement={centre === null ? "centred" : "upper"}
          className="fixed left-1/2 flex flex-col overflow-hidden rounded-xl border border-line bg-raised text-fg shadow-pop outline-none transition-[opacity,scale] duration-150 data-[ending-style]:scale-[0.98] data-[ending-style]:opacity-0 data-[starting-style]:scale-[0.98] data-[starting-style]:opacity-0"
          style={{
            zIndex: order.surface,
            width: `min(${width}px, calc(100vw - 2rem))`,
            height: height === undefined ? undefined : `min(${height}px, ${maxHeight === undefined ? "calc(100vh - 2rem)" : `${maxHeight}px`})`,
            maxHeight: maxHeight === undefined ? "calc(100vh - 2rem)" : maxHeight,
            top: centre === null ? "50%" : centre,
            translate: "-50% -50%",
          }}
        >
          <LevelContext.Provider value={level}>
            <div className="flex h-11 shrink-0 items-center justify-between gap-2 border-b border-line pr-2.5 pl-4">
              <Dialog.Title className="truncate text-[14px] leading-[20px] font-semibold">{title}</Dialog.Title>
              <Dialog.Close render={<CloseButton size={28} />} />
            </div>
            <div className={cn("flex min-h-0 flex-1 flex-col gap-4 overflow-y-auto p-4", bodyClassName)}>{children}</div>
            {footer && (
              <div className={cn("flex shrink-0 items-center justify-end gap-3 border-t border-line px-4 py-3", footerClassName)}>{footer}</div>
            )}
          </LevelContext.Provider>
        </Dialog.Popup>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
