// The card grid; while arranging, cards carry a drag handle, a Half/Full
// switch and a remove button, and are moved by pointer (after 4 px) or keyboard.
import { closestCenter, DndContext, DragOverlay, KeyboardSensor, PointerSensor, useSensor, useSensors, type DragEndEvent, type DragStartEvent } from "@dnd-kit/core";
import { rectSortingStrategy, SortableContext, sortableKeyboardCoordinates, useSortable } from "@dnd-kit/sortable";
import { CSS } from "@dnd-kit/utilities";
import { useState, type ReactNode } from "react";
import { cardInfo, type CardWidth, type LayoutEntry } from "../../../lib/analytics";
import { cn } from "../../../ui/foundations/cn";
import { SegmentedControl } from "../../../ui/foundations/SegmentedControl";
import { Icon } from "../../../ui/icons/Icon";
import { useWidth } from "../hooks/useWidth";

/** Below this a card is narrow: the Team card keeps its sorted column only. */
export const NARROW_CARD_PX = 520;

interface GridProps {
  layout: readonly LayoutEntry[];
  arranging: boolean;
  render: (id: string, narrow: boolean) => ReactNode;
  onMove: (dragged: string, target: string) => void;
  onWidth: (id: string, width: CardWidth) => void;
  onRemove: (id: string) => void;
}

/** The drop's target when it is another card of the layout, else null. */
export function dropTarget(layoutIds: readonly string[], active: string, over: string | null): string | null {
  return over !== null && over !== active && layoutIds.includes(over) && layoutIds.includes(active) ? over : null;
}

type Sortable = ReturnType<typeof useSortable>;

interface FrameProps {
  entry: LayoutEntry;
  arranging: boolean;
  render: GridProps["render"];
  onWidth: GridProps["onWidth"];
  onRemove: GridProps["onRemove"];
  dragging?: boolean;
  /** The sortable's refs and handle props; none for the lifted copy. */
  sortable?: Sortable;
}

function CardFrame({ entry, arranging, render, onWidth, onRemove, dragging = false, sortable }: FrameProps) {
  const info = cardInfo(entry.id)!;
  const { ref, width } = useWidth<HTMLDivElement>();
  const narrow = width > 0 && width < NARROW_CARD_PX;
  const overlay = !sortable;
  const style = sortable ? { transform: CSS.Translate.toString(sortable.transform), transition: sortable.transition } : { transform: "rotate(2deg)" };
  return (
    <section
      ref={sortable?.setNodeRef}
      aria-label={info.title}
      data-card={overlay ? undefined : entry.id}
      data-lifted={overlay ? entry.id : undefined}
      data-width={entry.width}
      data-dragging={dragging || undefined}
      style={style}
      className={cn(
        // A card out of view is not laid out until it nears the view: a first open lays out only what shows.
        "relative min-w-0 rounded-xl border border-line bg-surface [contain-intrinsic-size:auto_320px] [content-visibility:auto]",
        entry.width === "full" && "@4xl:col-span-2",
        dragging && "border-2 border-dashed border-line-strong bg-transparent [&>*]:opacity-0",
        overlay && "shadow-pop",
      )}
    >
      <div ref={ref}>
        {arranging && (
          <div className="flex items-center gap-2 border-b border-line px-3 py-1.5">
            <button
              ref={sortable?.setActivatorNodeRef}
              type="button"
              aria-label={`Move ${info.title}`}
              className="flex size-7 cursor-grab touch-none items-center justify-center rounded text-fg-subtle hover:bg-hover hover:text-fg active:cursor-grabbing"
              {...(sortable?.attributes ?? {})}
              {...(sortable?.listeners ?? {})}
            >
              <Icon name="grip" size={16} />
            </button>
            <span className="flex-1" />
            {/* One column leaves nothing to choose between. */}
            <span className="hidden @4xl:inline-flex">
              <SegmentedControl
                ariaLabel={`Width of ${info.title}`}
                size="sm"
                value={entry.width}
                options={[
                  { value: "half", label: "Half" },
                  { value: "full", label: "Full" },
                ]}
                onChange={(w) => onWidth(entry.id, w)}
              />
            </span>
            <button type="button" aria-label={`Remove ${info.title}`} onClick={() => onRemove(entry.id)} className="flex size-7 items-center justify-center rounded text-fg-muted hover:bg-hover hover:text-fg">
              <Icon name="close" size={14} />
            </button>
          </div>
        )}
        {render(entry.id, narrow)}
      </div>
    </section>
  );
}

function SortableCard(props: Omit<FrameProps, "sortable">) {
  const sortable = useSortable({ id: props.entry.id, disabled: !props.arranging });
  return <CardFrame {...props} sortable={sortable} />;
}

export function CardGrid({ layout, arranging, render, onMove, onWidth, onRemove }: GridProps) {
  const [active, setActive] = useState<string | null>(null);
  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: 4 } }), useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }));
  const ids = layout.map((e) => e.id);
  const onDragStart = ({ active: a }: DragStartEvent) => setActive(String(a.id));
  const onDragEnd = ({ active: a, over }: DragEndEvent) => {
    setActive(null);
    const target = dropTarget(ids, String(a.id), over ? String(over.id) : null);
    if (target) onMove(String(a.id), target);
  };
  const lifted = active ? layout.find((e) => e.id === active) : undefined;
  return (
    <DndContext sensors={sensors} collisionDetection={closestCenter} onDragStart={onDragStart} onDragEnd={onDragEnd} onDragCancel={() => setActive(null)}>
      <SortableContext items={ids} strategy={rectSortingStrategy}>
        <div className="grid grid-cols-1 gap-4 @4xl:grid-cols-2" data-card-grid="">
          {layout.map((entry) => (
            <SortableCard key={entry.id} entry={entry} arranging={arranging} render={render} onWidth={onWidth} onRemove={onRemove} dragging={entry.id === active} />
          ))}
        </div>
      </SortableContext>
      <DragOverlay>{lifted ? <CardFrame entry={lifted} arranging render={render} onWidth={onWidth} onRemove={onRemove} /> : null}</DragOverlay>
    </DndContext>
  );
}
