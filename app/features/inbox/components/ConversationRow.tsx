import type { ReactNode } from "react";
import { cn } from "../../../ui/foundations/cn";
import { Checkbox } from "../../../ui/inputs/Checkbox";
import { useLongPress } from "./useLongPress";

export const ROW_HEIGHT = 68;

export interface RowProps {
  id: string;
  avatar: ReactNode;
  title: string;
  /** Heavier while unread. */
  unread: boolean;
  /** Red title: a missed call that is not a voicemail. */
  missed: boolean;
  time: ReactNode;
  previewLine: ReactNode;
  badges: ReactNode;
  menu: ReactNode;
  selected: boolean;
  picking: boolean;
  picked: boolean;
  onActivate: (shift: boolean) => void;
  onLongPress: () => void;
}

export function ConversationRowView({ id, avatar, title, unread, missed, time, previewLine, badges, menu, selected, picking, picked, onActivate, onLongPress }: RowProps) {
  const press = useLongPress(onLongPress);
  return (
    <div
      data-conversation-row={id}
      data-selected={selected || undefined}
      data-picked={picked || undefined}
      className={cn(
        "group relative mx-1.5 flex h-[64px] items-center gap-3 rounded-lg px-2.5 transition-colors",
        selected ? "bg-selected" : picked ? "bg-accent-soft" : "hover:bg-hover",
      )}
      {...press}
    >
      <button
        type="button"
        aria-label={title}
        aria-pressed={picking ? picked : selected}
        className="absolute inset-0 rounded-lg outline-none focus-visible:ring-2 focus-visible:ring-accent"
        onClick={(event) => onActivate(event.shiftKey)}
        onKeyDown={(event) => {
          // Enter and Space activate like a click; Space would scroll the list otherwise.
          if (event.key === " " || event.key === "Enter") {
            event.preventDefault();
            onActivate(event.shiftKey);
          }
        }}
      />
      {picking ? (
        <span className="pointer-events-none relative flex size-10 shrink-0 items-center justify-center">
          <Checkbox checked={picked} />
        </span>
      ) : (
        <span className="pointer-events-none relative shrink-0">{avatar}</span>
      )}
      <span className="pointer-events-none relative flex min-w-0 flex-1 flex-col gap-0.5">
        <span className="flex items-baseline gap-2">
          <span
            data-row-title=""
            className={cn("min-w-0 flex-1 truncate text-[14px] leading-[20px]", unread ? "font-semibold text-fg" : "font-medium text-fg", missed && "text-danger")}
          >
            {title}
          </span>
          <span className={cn("shrink-0 text-[11px] leading-[16px] tabular-nums", unread ? "font-medium text-accent" : "text-fg-subtle")}>{time}</span>
        </span>
        <span className="flex min-w-0 items-center gap-1.5">
          <span className={cn("flex min-w-0 flex-1 items-center gap-1 truncate text-[13px] leading-[18px]", unread ? "text-fg" : "text-fg-muted")}>{previewLine}</span>
          <span className="flex shrink-0 items-center gap-1">{badges}</span>
        </span>
      </span>
      {!picking && <span className="relative z-[1] -mr-1 flex shrink-0 items-center">{menu}</span>}
    </div>
  );
}

export function UnreadBadge({ count }: { count: number }) {
  if (count <= 0) return null;
  return (
    <span data-unread-badge="" className="inline-flex h-[18px] min-w-[18px] items-center justify-center rounded-full bg-accent px-1.5 text-[11px] leading-none font-semibold text-accent-fg tabular-nums">
      {count > 99 ? "99+" : count}
    </span>
  );
}

export function MentionBadge({ count }: { count: number }) {
  if (count <= 0) return null;
  return (
    <span
      title="You were mentioned"
      data-mention-badge=""
      className="inline-flex size-[18px] items-center justify-center rounded-full bg-accent-soft text-[11px] leading-none font-bold text-accent"
    >
      @
    </span>
  );
}
