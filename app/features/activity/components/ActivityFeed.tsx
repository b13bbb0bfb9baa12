import { useEffect, useMemo, useRef, type KeyboardEvent } from "react";
import { useStore } from "zustand";
import { openPhoneConversationAt } from "../../../lib/home";
import { currentUserStore } from "../../../lib/stores/current-user-store";
import { relativeTimeLabel } from "../../../lib/sync/relativeTime";
import { Avatar } from "../../../ui/foundations/Avatar";
import { cn } from "../../../ui/foundations/cn";
import { FloatingPanel } from "../../../ui/foundations/FloatingPanel";
import { Tooltip } from "../../../ui/foundations/Tooltip";
import { Icon } from "../../../ui/icons/Icon";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { MentionBody } from "../../../ui/mentions";
import { dismissNotification, markAllNotificationsRead, markNotificationsRead } from "../api/notificationActions";
import type { FeedItem } from "../feedItem";
import { useActivityFeed } from "../hooks/useActivityFeed";
import { SeenTracker } from "../seenTracker";
import { activityFeedStore } from "../store";
import { hasPageAttention, usePageAttention } from "../../../lib/attention";

/** Opens an item: marks it read and, when it points at a conversation, shows that conversation at the call or text. */
export function openFeedItem(item: FeedItem): boolean {
  void markNotificationsRead([item.id]);
  if (item.target.kind !== "conversation") return false;
  return openPhoneConversationAt({
    phoneNumberId: item.target.phoneNumberId,
    contactE164: item.target.contactE164,
    contactName: item.where ?? displayNumber(item.target.contactE164),
    at: item.at,
    entryId: item.target.parentId,
    isSaved: item.where !== null,
  });
}

/** The activity popover, beside the sidebar's "Activity" row. */
export function ActivityFeed() {
  const open = useStore(activityFeedStore, (s) => s.open);
  const setOpen = useStore(activityFeedStore, (s) => s.setOpen);
  const anchor = useRef<HTMLElement | null>(null);
  anchor.current = open ? document.querySelector<HTMLElement>('[data-nav="activity"]') : null;
  return (
    <FloatingPanel open={open} anchorRef={anchor} onDismiss={() => setOpen(false)} width={380} placement="right-start" label="Activity" className="flex flex-col">
      {open && <FeedBody close={() => setOpen(false)} />}
    </FloatingPanel>
  );
}

function FeedBody({ close }: { close: () => void }) {
  const { items, loaded } = useActivityFeed();
  const viewerId = useStore(currentUserStore, (s) => s.userId);
  const anyUnread = items.some((i) => i.unread);
  const looking = usePageAttention();
  const list = useRef<HTMLUListElement>(null);
  const tracker = useMemo(() => new SeenTracker({ attention: hasPageAttention, onSeen: (ids) => void markNotificationsRead(ids) }), []);

  // At once on close: what was seen so far is reported.
  useEffect(() => () => tracker.close(), [tracker]);
  useEffect(() => {
    tracker.attentionChanged();
  }, [tracker, looking]);

  const unreadKey = items.filter((i) => i.unread).map((i) => i.id).join(",");
  useEffect(() => {
    const root = list.current?.parentElement;
    if (!root || typeof IntersectionObserver === "undefined") return;
    const observer = new IntersectionObserver(
      (entries) => {
        for (const entry of entries) {
          const id = (entry.target as HTMLElement).dataset.notification;
          if (id) tracker.update(id, entry.isIntersecting ? entry.intersectionRatio : 0);
        }
      },
      { root, threshold: [0, 0.25, 0.5, 0.75, 1] },
    );
    for (const el of list.current!.querySelectorAll<HTMLElement>("[data-notification][data-unread]")) observer.observe(el);
    return () => {
      observer.disconnect();
      for (const id of unreadKey.split(",")) if (id) tracker.forget(id);
    };
  }, [tracker, unreadKey]);

  const open = (item: FeedItem) => {
    if (openFeedItem(item)) close();
  };

  return (
    <div className="flex max-h-[560px] min-h-0 flex-col">
      <div className="flex h-11 shrink-0 items-center justify-between border-b border-line pr-2 pl-4">
        <h2 className="text-[14px] font-semibold text-fg">Activity</h2>
        <button type="button" disabled={!anyUnread} onClick={() => void markAllNotificationsRead()} className="rounded-md px-2 py-1 text-[12px] font-medium text-accent hover:bg-accent-soft disabled:text-fg-subtle disabled:hover:bg-transparent">
          Mark all read
        </button>
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto">
        {loaded && items.length === 0 ? (
          <div className="px-6 py-10 text-center">
            <p className="text-[13px] font-medium text-fg">Nothing needs you right now</p>
            <p className="mt-1 text-[12px] text-fg-muted">Mentions, replies and assignments land here.</p>
          </div>
        ) : (
          <ul ref={list} className="divide-y divide-line">
            {items.map((item) => (
              <FeedRow key={item.id} item={item} viewerId={viewerId} onOpen={() => open(item)} />
            ))}
          </ul>
        )}
      </div>
    </div>
  );
}

function FeedRow({ item, viewerId, onOpen }: { item: FeedItem; viewerId: string | null; onOpen: () => void }) {
  const onKeyDown = (e: KeyboardEvent) => {
    if (e.target !== e.currentTarget) return;
    if (e.key === "Enter" || e.key === " ") {
      e.preventDefault();
      onOpen();
    }
  };
  const place = item.where ?? (item.contactE164 ? displayNumber(item.contactE164) : null);
  return (
    <li
      data-notification={item.id}
      data-unread={item.unread || undefined}
      role="button"
      tabIndex={0}
      onClick={onOpen}
      onKeyDown={onKeyDown}
      className={cn("group relative flex cursor-default gap-2.5 py-2.5 pr-2 pl-5 outline-none hover:bg-hover focus-visible:bg-hover", item.unread && "bg-accent-soft/40")}
    >
      {item.unread && <span aria-label="Unread" role="img" className="absolute top-[22px] left-2 size-1.5 rounded-full bg-accent" />}
      <Avatar name={item.actor.name} photoUrl={item.actor.photoUrl} teammate={item.actor.userId !== null} size={28} />
      <div className="min-w-0 flex-1">
        <p className="text-[13px] leading-[18px] text-fg">
          <span className="font-medium">{item.actor.name}</span> {item.action}
        </p>
        {(item.body || place) && (
          <p className="mt-0.5 line-clamp-2 text-[12px] leading-[17px] text-fg-muted">
            {item.body && (
              <>
                “<MentionBody body={item.body} mentions={item.mentions} roster={null} viewerId={viewerId} />”
              </>
            )}
            {item.body && place && " · "}
            {place}
          </p>
        )}
      </div>
      <div className="flex shrink-0 flex-col items-end gap-1">
        <span className="text-[11px] text-fg-subtle">{relativeTimeLabel(new Date(item.at))}</span>
        <Tooltip label="Dismiss">
          <button
            type="button"
            aria-label="Dismiss notification"
            onClick={(e) => {
              e.stopPropagation();
              void dismissNotification(item.id);
            }}
            className="rounded p-0.5 text-fg-subtle opacity-0 group-hover:opacity-100 focus-visible:opacity-100 hover:bg-hover hover:text-fg"
          >
            <Icon name="close" size={12} />
          </button>
        </Tooltip>
      </div>
    </li>
  );
}

/** The unread count beside "Activity". */
export function ActivityBadge({ count }: { count: number }) {
  if (count <= 0) return null;
  return (
    <span data-activity-badge="" className="inline-flex min-w-[18px] items-center justify-center rounded-full bg-accent px-1 text-[11px] leading-[16px] font-semibold text-accent-fg">
      {count > 99 ? "99+" : count}
    </span>
  );
}
