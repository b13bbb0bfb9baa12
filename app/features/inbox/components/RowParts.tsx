// Pieces shared by the rows of the three lists.
import { Avatar } from "../../../ui/foundations/Avatar";
import { useDisplayTypists, typingLabel } from "../../../lib/presence";
import { Icon } from "../../../ui/icons/Icon";
import { cn } from "../../../ui/foundations/cn";
import type { Person } from "../model/people";
import type { LastActivity } from "../model/preview";
import { useCallback } from "react";
import { callTimer, serviceClock, useCallClock } from "../hooks/useLiveCalls";
import { nextRelativeLabelRedraw, relativeTimeLabel } from "../../../lib/sync/relativeTime";
import { useChangingNow } from "../../../lib/time/useChangingNow";

export function timeLabel(activity: LastActivity, now: number): string {
  const at = Date.parse(activity.at);
  return Number.isFinite(at) ? relativeTimeLabel(new Date(at), new Date(now)) : "";
}

/** A row's time label, redrawn only when its text changes ("Just now" → "1m ago" …), on the minute every row shares. */
export function ActivityTime({ activity }: { activity: LastActivity }) {
  const at = Date.parse(activity.at);
  const known = Number.isFinite(at);
  const next = useCallback((now: number) => nextRelativeLabelRedraw(new Date(at), new Date(now)), [at]);
  const now = useChangingNow(serviceClock, known ? next : null);
  return <>{timeLabel(activity, now)}</>;
}

/** Emoji get a little room around them in a preview line. */
export function spaceEmoji(text: string): string {
  return text.replace(/\s*(\p{Extended_Pictographic}(?:\uFE0F|\u200D\p{Extended_Pictographic})*)\s*/gu, " $1 ").replace(/\s{2,}/g, " ").trim();
}

export function AssigneeFace({ person }: { person: Person | null }) {
  if (!person) return null;
  return (
    <span title={`Assigned to ${person.name}`} data-assignee-face="" className="inline-flex">
      <Avatar name={person.name} photoUrl={person.photoUrl} teammate size={18} />
    </span>
  );
}

export function LiveCallTimer({ since }: { since: number | undefined }) {
  const now = useCallClock(since);
  if (since === undefined) return null;
  return (
    <span data-live-call="" className="inline-flex items-center gap-1 rounded-full bg-success/15 px-1.5 text-[11px] leading-[18px] font-semibold text-success tabular-nums">
      <Icon name="phone" size={10} />
      {callTimer(since, now)}
    </span>
  );
}

/** Who is typing (with up to three faces), or the fallback line. */
export function TypingOr({ conversationId, faces, children }: { conversationId: string; faces: boolean; children: React.ReactNode }) {
  const typists = useDisplayTypists(conversationId);
  if (typists.length === 0) return <>{children}</>;
  return (
    <span data-typing="" className="flex min-w-0 items-center gap-1 text-accent">
      {faces && (
        <span className="flex shrink-0 -space-x-1">
          {typists.slice(0, 3).map((t) => (
            <Avatar key={t.id} name={t.name} photoUrl={t.photoUrl} teammate size={14} />
          ))}
        </span>
      )}
      <span className="truncate">{typingLabel(typists.map((t) => t.name))}</span>
    </span>
  );
}

export function ActivityGlyph({ activity }: { activity: LastActivity }) {
  if (activity.kind !== "call") return null;
  const missed = activity.missed && !activity.isVoicemail;
  return <Icon name={activity.direction === "outgoing" ? "arrowUpRight" : "arrowDownLeft"} size={13} className={cn("shrink-0", missed ? "text-danger" : "text-fg-subtle")} />;
}
