import { Popover } from "@base-ui/react/popover";
import { useEffect, useMemo, useRef, useState, type ReactElement, type ReactNode } from "react";
import { CloseButton } from "../foundations/buttons";
import { cn } from "../foundations/cn";
import { usePopoverZ } from "../foundations/levelContext";
import { EmptyListLine } from "../foundations/ListRow";
import { SearchField } from "../foundations/SearchField";
import { SegmentedControl } from "../foundations/SegmentedControl";
import { emojiCategories, knownEmoji, searchEmojis, type EmojiEntry } from "./emojiData";
import { readRecents, rememberEmoji, type AsyncKeyValue } from "./emojiRecents";

export interface EmojiPickerProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onPick: (emoji: string) => void;
  trigger?: ReactElement;
  side?: "top" | "bottom" | "left" | "right";
  align?: "start" | "center" | "end";
  anchor?: Element | null | React.RefObject<Element | null>;
  menuZ?: number;
  closeOnPick?: boolean;
  stickers?: ReactNode;
  storage?: AsyncKeyValue;
}

interface Section {
  id: string;
  label: string;
  icon: string;
  emojis: readonly EmojiEntry[];
}

const recentSection = (recents: string[]): Section => ({
  id: "recent",
  label: "Recent",
  icon: "🕐",
  emojis: recents.slice(0, 16).map((e) => knownEmoji(e) ?? { emoji: e, name: e }),
});

/** The last section whose top lies at or above the scroll position plus 12 px. */
export function activeSectionAt(tops: ReadonlyArray<{ id: string; top: number }>, scrollTop: number): string | null {
  let active: string | null = tops[0]?.id ?? null;
  for (const t of tops) if (t.top <= scrollTop + 12) active = t.id;
  return active;
}

function EmojiButton({ entry, onPick, onHover }: { entry: EmojiEntry; onPick: (emoji: string) => void; onHover: (entry: EmojiEntry | null, el: HTMLElement | null) => void }) {
  return (
    <button
      type="button"
      aria-label={entry.name}
      onClick={() => onPick(entry.emoji)}
      onMouseEnter={(e) => onHover(entry, e.currentTarget)}
      onMouseLeave={() => onHover(null, null)}
      className="flex h-9 w-9 items-center justify-center rounded-md text-[22px] leading-none hover:bg-hover"
    >
      {entry.emoji}
    </button>
  );
}

/** One shared hover label above the emoji under the pointer (cheaper than a label per emoji). */
function HoverLabel({ hovered }: { hovered: { entry: EmojiEntry; left: number; top: number } | null }) {
  if (!hovered) return null;
  return (
    <span
      className="pointer-events-none absolute z-10 -translate-x-1/2 -translate-y-full rounded bg-neutral-900 px-1.5 py-0.5 text-[11px] whitespace-nowrap text-white"
      style={{ left: hovered.left, top: hovered.top - 2 }}
    >
      {hovered.entry.name || hovered.entry.emoji}
    </span>
  );
}

export function EmojiPicker({ open, onOpenChange, onPick, trigger, side = "bottom", align = "center", anchor, menuZ, closeOnPick = false, stickers, storage }: EmojiPickerProps) {
  const zIndex = usePopoverZ(menuZ);
  const [query, setQuery] = useState("");
  const [recents, setRecents] = useState<string[]>([]);
  const [active, setActive] = useState<string>("smileys");
  const [mode, setMode] = useState<"emoji" | "stickers">("emoji");
  const scrollRef = useRef<HTMLDivElement>(null);
  const [hovered, setHovered] = useState<{ entry: EmojiEntry; left: number; top: number } | null>(null);
  const onHover = (entry: EmojiEntry | null, el: HTMLElement | null) => {
    const box = scrollRef.current;
    if (!entry || !el || !box) return setHovered(null);
    const a = el.getBoundingClientRect();
    const b = box.getBoundingClientRect();
    setHovered({ entry, left: a.left - b.left + a.width / 2, top: a.top - b.top + box.scrollTop });
  };

  useEffect(() => {
    if (!open) return;
    let live = true;
    setQuery("");
    void readRecents(storage).then((r) => {
      if (!live) return;
      setRecents(r);
      setActive(r.length ? "recent" : "smileys");
    });
    return () => {
      live = false;
    };
  }, [open, storage]);

  const sections = useMemo<Section[]>(() => (recents.length ? [recentSection(recents), ...emojiCategories] : [...emojiCategories]), [recents]);
  const results = query.trim() ? searchEmojis(query) : null;

  const pick = (emoji: string) => {
    onPick(emoji);
    void rememberEmoji(emoji, storage);
    if (closeOnPick) onOpenChange(false);
  };

  const sectionTops = () => {
    const el = scrollRef.current;
    if (!el) return [];
    return Array.from(el.querySelectorAll<HTMLElement>("[data-section]")).map((s) => ({ id: s.dataset.section!, top: s.offsetTop }));
  };

  const jumpTo = (id: string) => {
    setQuery("");
    setActive(id);
    requestAnimationFrame(() => {
      const target = scrollRef.current?.querySelector<HTMLElement>(`[data-section="${id}"]`);
      if (target && scrollRef.current) scrollRef.current.scrollTop = Math.max(0, target.offsetTop - 4);
    });
  };

  const grid = (
    <>
      <div
        ref={scrollRef}
        onScroll={(e) => {
          if (results) return;
          const next = activeSectionAt(sectionTops(), e.currentTarget.scrollTop);
          if (next) setActive(next);
        }}
        className="relative h-[300px] overflow-y-auto px-2"
      >
        <HoverLabel hovered={hovered} />
        {results ? (
          <section>
            <h3 className="sticky top-0 bg-raised py-1.5 text-[11px] font-medium tracking-wide text-fg-subtle uppercase">Search results</h3>
            {results.length === 0 ? (
              <EmptyListLine noun="emoji" />
            ) : (
              <div className="grid grid-cols-8">{results.map((e) => <EmojiButton key={e.emoji} entry={e} onPick={pick} onHover={onHover} />)}</div>
            )}
          </section>
        ) : (
          sections.map((s) => (
            <section key={s.id} data-section={s.id}>
              <h3 className="sticky top-0 z-[1] bg-raised py-1.5 text-[11px] font-medium tracking-wide text-fg-subtle uppercase">{s.label}</h3>
              <div className="grid grid-cols-8">{s.emojis.map((e) => <EmojiButton key={`${s.id}-${e.emoji}`} entry={e} onPick={pick} onHover={onHover} />)}</div>
            </section>
          ))
        )}
      </div>
      <div role="tablist" aria-label="Emoji categories" className="flex items-center justify-between border-t border-line px-1.5 py-1">
        {sections.map((s) => (
          <button
            key={s.id}
            type="button"
            role="tab"
            aria-selected={!results && active === s.id}
            aria-label={s.label}
            onClick={() => jumpTo(s.id)}
            className={cn("flex h-8 w-8 items-center justify-center rounded-md text-[17px] opacity-60 hover:bg-hover hover:opacity-100", !results && active === s.id && "bg-hover opacity-100")}
          >
            {s.icon}
          </button>
        ))}
      </div>
    </>
  );

  return (
    <Popover.Root open={open} onOpenChange={(next) => onOpenChange(next)}>
      {trigger && <Popover.Trigger render={trigger} />}
      <Popover.Portal>
        <Popover.Positioner side={side} align={align} sideOffset={6} anchor={anchor} collisionPadding={8} style={{ zIndex }}>
          <Popover.Popup className="flex w-[320px] flex-col overflow-hidden rounded-xl border border-line bg-raised text-fg shadow-pop outline-none">
            {stickers !== undefined && (
              <div className="flex justify-center px-2 pt-2">
                <SegmentedControl
                  size="sm"
                  value={mode}
                  onChange={setMode}
                  options={[
                    { value: "emoji", label: "Emoji" },
                    { value: "stickers", label: "Stickers" },
                  ]}
                />
              </div>
            )}
            {mode === "stickers" && stickers !== undefined ? (
              <div className="h-[340px] overflow-y-auto p-2">{stickers}</div>
            ) : (
              <>
                <div className="flex items-center gap-1.5 p-2">
                  <SearchField value={query} onChange={setQuery} placeholder="Search emoji" size="sm" className="flex-1" />
                  <CloseButton size={24} label="Close" onClick={() => onOpenChange(false)} />
                </div>
                {grid}
              </>
            )}
          </Popover.Popup>
        </Popover.Positioner>
      </Popover.Portal>
    </Popover.Root>
  );
}
