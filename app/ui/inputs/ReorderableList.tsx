import {
  closestCenter,
  DndContext,
  KeyboardSensor,
  PointerSensor,
  useSensor,
  useSensors,
  type DragEndEvent,
  type Modifier,
} from "@dnd-kit/core";
import { SortableContext, sortableKeyboardCoordinates, useSortable, verticalListSortingStrategy } from "@dnd-kit/sortable";
import { CSS } from "@dnd-kit/utilities";
import { useMemo, useRef, type ReactNode } from "react";
import { cn } from "../foundations/cn";
import { Icon } from "../icons/Icon";

interface ReorderableListProps<T> {
  items: readonly T[];
  getId: (item: T) => string;
  onReorder: (from: number, to: number) => void;
  className?: string;
  children: (item: T, index: number) => ReactNode;
}

/** Keeps the dragged row on the vertical axis and inside the list's box. */
export function clampToList(list: DOMRect | null): Modifier {
  return ({ transform, draggingNodeRect }) => {
    if (!list || !draggingNodeRect) return { ...transform, x: 0 };
    const minY = list.top - draggingNodeRect.top;
    const maxY = list.bottom - draggingNodeRect.bottom;
    return { ...transform, x: 0, y: Math.min(Math.max(transform.y, minY), maxY) };
  };
}

/** Positions of a drop; null when the row was dropped where it started or outside any row. */
export function dropPositions(ids: readonly string[], activeId: string, overId: string | null): [number, number] | null {
  if (!overId || overId === activeId) return null;
  const from = ids.indexOf(activeId);
  const to = ids.indexOf(overId);
  return from < 0 || to < 0 ? null : [from, to];
}

function SortableRow({ id, children }: { id: string; children: ReactNode }) {
  const { attributes, listeners, setNodeRef, setActivatorNodeRef, transform, transition, isDragging } = useSortable({ id });
  return (
    <li
      ref={setNodeRef}
      data-row-id={id}
      data-dragging={isDragging || undefined}
      className={cn("relative flex items-center gap-1.5 rounded-md bg-surface", isDragging && "z-10 shadow-pop")}
      style={{ transform: CSS.Translate.toString(transform), transition }}
    >
      <button
        ref={setActivatorNodeRef}
        type="button"
        aria-label="Drag to reorder"
        className="flex h-8 w-6 shrink-0 cursor-grab touch-none items-center justify-center rounded text-fg-subtle hover:text-fg-muted active:cursor-grabbing"
        {...attributes}
        {...listeners}
      >
        <Icon name="grip" size={16} />
      </button>
      <div className="min-w-0 flex-1">{children}</div>
    </li>
  );
}

export function ReorderableList<T>({ items, getId, onReorder, className, children }: ReorderableListProps<T>) {
  const listRef = useRef<HTMLUListElement>(null);
  const ids = useMemo(() => items.map(getId), [items, getId]);
  const sensors = useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: 4 } }),
    useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }),
  );
  const clamp: Modifier = (args) => clampToList(listRef.current?.getBoundingClientRect() ?? null)(args);

  const onDragEnd = ({ active, over }: DragEndEvent) => {
    const positions = dropPositions(ids, String(active.id), over ? String(over.id) : null);
    if (positions) onReorder(positions[0], positions[1]);
  };

  return (
    <DndContext sensors={sensors} collisionDetection={closestCenter} modifiers={[clamp]} onDragEnd={onDragEnd}>
      <SortableContext items={ids} strategy={verticalListSortingStrategy}>
        <ul ref={listRef} className={cn("flex flex-col gap-1", className)}>
          {items.map((item, i) => (
            <SortableRow key={ids[i]} id={ids[i]!}>
              {children(item, i)}
            </SortableRow>
          ))}
        </ul>
      </SortableContext>
    </DndContext>
  );
}
