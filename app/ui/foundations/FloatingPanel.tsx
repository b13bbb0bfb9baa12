import { autoUpdate, flip, FloatingPortal, offset, shift, size, useFloating, type Placement } from "@floating-ui/react";
import { useEffect, useRef, type ReactNode, type RefObject } from "react";
import { cn } from "./cn";
import { usePopoverZ } from "./levelContext";

interface FloatingPanelProps {
  open: boolean;
  anchorRef: RefObject<HTMLElement | null>;
  onDismiss: () => void;
  /** "anchor" matches the anchor's width. */
  width?: "anchor" | number;
  placement?: Placement;
  z?: number;
  className?: string;
  children: ReactNode;
  label?: string;
}

/**
 * A list panel anchored to a row that keeps focus where the user types (the
 * row's own text box); it closes on Escape and on a press outside both.
 */
export function FloatingPanel({ open, anchorRef, onDismiss, width = "anchor", placement = "bottom-start", z, className, children, label }: FloatingPanelProps) {
  const zIndex = usePopoverZ(z);
  const panelRef = useRef<HTMLDivElement | null>(null);
  const dismissRef = useRef(onDismiss);
  dismissRef.current = onDismiss;
  const { refs, floatingStyles } = useFloating({
    open,
    placement,
    elements: { reference: anchorRef.current },
    whileElementsMounted: autoUpdate,
    middleware: [
      offset(4),
      flip({ padding: 8 }),
      shift({ padding: 8 }),
      size({
        padding: 8,
        apply({ rects, availableHeight, elements }) {
          if (width === "anchor") elements.floating.style.width = `${rects.reference.width}px`;
          elements.floating.style.maxHeight = `${Math.max(160, availableHeight)}px`;
        },
      }),
    ],
  });

  useEffect(() => {
    if (!open) return;
    const onPointer = (e: PointerEvent) => {
      const target = e.target as Node;
      if (panelRef.current?.contains(target) || anchorRef.current?.contains(target)) return;
      dismissRef.current();
    };
    // Escape closes this panel only, not the dialog it was opened from.
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== "Escape") return;
      e.stopPropagation();
      dismissRef.current();
    };
    document.addEventListener("pointerdown", onPointer, true);
    window.addEventListener("keydown", onKey, true);
    return () => {
      document.removeEventListener("pointerdown", onPointer, true);
      window.removeEventListener("keydown", onKey, true);
    };
  }, [open, anchorRef]);

  if (!open) return null;
  return (
    <FloatingPortal>
      <div
        ref={(el) => {
          panelRef.current = el;
          refs.setFloating(el);
        }}
        role="dialog"
        aria-label={label}
        className={cn("flex flex-col overflow-hidden rounded-lg border border-line bg-raised text-fg shadow-pop", className)}
        style={{ ...floatingStyles, zIndex, width: width === "anchor" ? undefined : width }}
      >
        {children}
      </div>
    </FloatingPortal>
  );
}
