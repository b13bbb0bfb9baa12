// The popover under a chip with its action's editor. It stays open when the
// focus merely leaves it (a picker menu opened from it lives elsewhere in the
// page); a press elsewhere in the editor panel or Escape closes it.
import { autoUpdate, flip, FloatingPortal, offset, shift, useFloating } from "@floating-ui/react";
import { useEffect, useRef, type RefObject } from "react";
import { usePopoverZ } from "../../../ui/foundations/levelContext";
import { ActionEditor } from "./ActionEditor";
import type { SkillAction } from "./actions";
import type { ToolItem } from "../tools/useCustomTools";

export function ActionPopover({ anchor, action, tools, onChange, onClose }: { anchor: RefObject<HTMLElement | null>; action: SkillAction; tools: readonly ToolItem[]; onChange: (next: SkillAction) => void; onClose: () => void }) {
  const z = usePopoverZ();
  const panel = useRef<HTMLDivElement | null>(null);
  const close = useRef(onClose);
  close.current = onClose;
  const { refs, floatingStyles } = useFloating({ placement: "bottom-start", elements: { reference: anchor.current }, whileElementsMounted: autoUpdate, middleware: [offset(6), flip({ padding: 8 }), shift({ padding: 8 })] });

  useEffect(() => {
    const onPointer = (e: PointerEvent) => {
      const target = e.target as Element | null;
      if (!target || panel.current?.contains(target) || anchor.current?.contains(target)) return;
      // Only presses on the editor panel (or the page) close it; menus opened from the popover do not.
      if (target.closest("[data-editor-panel]") || target === document.body) close.current();
    };
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== "Escape") return;
      e.stopPropagation();
      close.current();
    };
    document.addEventListener("pointerdown", onPointer, true);
    window.addEventListener("keydown", onKey, true);
    return () => {
      document.removeEventListener("pointerdown", onPointer, true);
      window.removeEventListener("keydown", onKey, true);
    };
  }, [anchor]);

  return (
    <FloatingPortal>
      <div
        ref={(el) => {
          panel.current = el;
          refs.setFloating(el);
        }}
        role="dialog"
        aria-label="Action"
        className="w-[360px] rounded-lg border border-line bg-raised text-fg shadow-pop"
        style={{ ...floatingStyles, zIndex: z }}
      >
        <ActionEditor action={action} tools={tools} onChange={onChange} />
      </div>
    </FloatingPortal>
  );
}
