// The palette ("Nodes"): every step kind the number offers. A click adds
// the step; a drag carries its kind to the canvas.
import type { DragEvent } from "react";
import { cn } from "../../../ui/foundations/cn";
import { Tooltip } from "../../../ui/foundations/Tooltip";
import { Icon } from "../../../ui/icons/Icon";
import { callFlowTree } from "../stores/callFlowTree";
import { DRAG_TYPE, type PaletteItem } from "./paletteItems";
import { StepIcon } from "./stepLook";

/** Where the pointer holds the drag picture, from its top-left corner. */
export const DRAG_IMAGE_OFFSET = 24;

function startDrag(e: DragEvent<HTMLElement>, kind: string) {
  e.dataTransfer.setData(DRAG_TYPE, kind);
  e.dataTransfer.effectAllowed = "move";
  const item = e.currentTarget;
  const picture = item.cloneNode(true) as HTMLElement;
  Object.assign(picture.style, { position: "fixed", top: "-1000px", left: "-1000px", width: `${item.offsetWidth}px`, background: "#fff", boxShadow: "0 4px 12px rgb(0 0 0 / 0.12)", borderRadius: "10px" });
  document.body.appendChild(picture);
  e.dataTransfer.setDragImage(picture, DRAG_IMAGE_OFFSET, DRAG_IMAGE_OFFSET);
  requestAnimationFrame(() => picture.remove());
}

function Item({ item }: { item: PaletteItem }) {
  const disabled = item.disabledReason !== null;
  const { kind } = item;
  const body = (
    <div
      role="button"
      tabIndex={disabled ? -1 : 0}
      aria-disabled={disabled || undefined}
      data-palette-item={kind.type}
      draggable={!disabled}
      onDragStart={disabled ? (e) => e.preventDefault() : (e) => startDrag(e, kind.type)}
      onClick={disabled ? undefined : () => callFlowTree.getState().addNode(kind.type)}
      onKeyDown={disabled ? undefined : (e) => (e.key === "Enter" || e.key === " ") && (e.preventDefault(), callFlowTree.getState().addNode(kind.type))}
      className={cn("group flex items-center gap-2.5 rounded-lg px-2 py-1.5 select-none", disabled ? "cursor-not-allowed opacity-45" : "cursor-grab hover:bg-hover")}
    >
      <StepIcon kind={kind.type} size={32} />
      <span className="flex min-w-0 flex-1 flex-col">
        <span className="truncate text-[13px] leading-[18px] font-medium">{kind.title}</span>
        <span className="truncate text-[11px] leading-[14px] text-fg-muted">{kind.subtitle}</span>
      </span>
      {!disabled && <Icon name="grip" size={14} className="shrink-0 text-fg-subtle opacity-0 group-hover:opacity-100" />}
    </div>
  );
  return disabled ? <Tooltip label={item.disabledReason} side="right">{body}</Tooltip> : body;
}

export function Palette({ items }: { items: readonly PaletteItem[] }) {
  return (
    <aside className="flex w-[248px] shrink-0 flex-col overflow-y-auto border-r border-line bg-surface p-2" aria-label="Nodes">
      <h3 className="px-2 pt-1 pb-2 text-[11px] font-semibold tracking-wide text-fg-subtle uppercase">Nodes</h3>
      {items.map((item) => (
        <Item key={item.kind.type} item={item} />
      ))}
    </aside>
  );
}
