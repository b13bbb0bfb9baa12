import { useLayoutEffect, useRef, useState } from "react";
import { Q } from "@nozbe/watermelondb";
import { database, usePagedRecords, type CallHistory } from "../../../lib/db";
import { callHistoryTable } from "../../../lib/db/schema/callsAndSounds";
import { relativeTimeLabel } from "../../../lib/sync/relativeTime";
import { Avatar } from "../../../ui/foundations/Avatar";
import { PlainButton } from "../../../ui/foundations/buttons";
import { Icon } from "../../../ui/icons/Icon";
import { NOT_BUILT_TEXT } from "../../../ui/foundations/NotBuilt";
import { activityText, recordedName, type ActivityFace } from "../activity";
import { openConversationAtEntry } from "../frame";
import { useCurrentUserId, useMembers } from "../hooks/useCurrentUser";

const WATCHED = ["direction", "missed", "is_voicemail", "is_ai_handled", "created_at", "call_user_id"];
const PIN_PX = 32;
const LOAD_PX = 120;

interface RecentActivityProps {
  number: string;
  name: string;
  saved: boolean;
}

export function RecentActivity({ number, name, saved }: RecentActivityProps) {
  const [expanded, setExpanded] = useState(false);
  const members = useMembers();
  const viewerId = useCurrentUserId();
  const paged = usePagedRecords<CallHistory>(
    number ? `contact_activity:${number}` : null,
    (limit) =>
      database
        .get<CallHistory>(callHistoryTable.name)
        .query(Q.where("phone_e164", number), Q.sortBy("created_at", Q.desc), Q.take(limit))
        .observeWithColumns(WATCHED),
    expanded ? 20 : 10,
  );
  const entries = [...paged.records].reverse();

  const box = useRef<HTMLDivElement>(null);
  const pinned = useRef(true);
  const lastHeight = useRef(0);
  const firstId = useRef<string | null>(null);

  useLayoutEffect(() => {
    const el = box.current;
    if (!el || !expanded) return;
    const first = entries[0]?.id ?? null;
    if (pinned.current) el.scrollTop = el.scrollHeight;
    else if (firstId.current !== null && first !== firstId.current) el.scrollTop += el.scrollHeight - lastHeight.current;
    lastHeight.current = el.scrollHeight;
    firstId.current = first;
    // A box the entries do not fill cannot be scrolled up to load more.
    if (el.scrollHeight <= el.clientHeight && paged.hasMore) paged.loadMore();
  });

  const onScroll = () => {
    const el = box.current;
    if (!el) return;
    pinned.current = el.scrollHeight - el.scrollTop - el.clientHeight <= PIN_PX;
    if (el.scrollTop <= LOAD_PX && paged.hasMore) paged.loadMore();
  };

  return (
    <section className="flex flex-col gap-1.5" aria-label="Recent activity">
      <div className="flex items-center justify-between px-2">
        <h3 className="text-[13px] font-semibold text-fg">Recent activity</h3>
        {(paged.hasMore || expanded) && (
          <PlainButton
            className="text-[12px] font-medium text-accent hover:underline"
            onClick={() => {
              pinned.current = true;
              setExpanded((e) => !e);
            }}
          >
            {expanded ? "See less" : "See all"}
          </PlainButton>
        )}
      </div>
      {paged.loaded && entries.length === 0 && <p className="px-2 text-[13px] text-fg-subtle">No recent activity yet</p>}
      {entries.length > 0 && (
        <div ref={box} onScroll={onScroll} className={expanded ? "max-h-[320px] overflow-y-auto" : undefined} data-testid="recent-activity">
          <ol className="flex flex-col">
            {entries.map((call, i) => {
              const { text, face } = activityText(
                { direction: call.direction, missed: call.missed, isAiHandled: call.isAiHandled, callUserId: call.callUserId ?? null, callUserName: recordedName(call.callUser) },
                name,
                viewerId,
                members,
              );
              const outgoing = call.direction === "outgoing" || call.direction === "outbound";
              return (
                <li key={call.id} className="relative">
                  {i < entries.length - 1 && <span aria-hidden className="absolute top-7 bottom-[-4px] left-[19px] w-px bg-line" />}
                  <EntryRow
                    onOpen={
                      openConversationAtEntry
                        ? () =>
                            openConversationAtEntry?.({
                              entryId: call.serverId,
                              number,
                              name,
                              at: call.createdAt,
                              saved,
                              phoneNumberId: call.phoneNumberId ?? null,
                            })
                        : null
                    }
                  >
                    <Face face={face} contactName={name} />
                    <span className="min-w-0 flex-1 truncate text-[13px] text-fg">{text}</span>
                    <Icon
                      name={outgoing ? "arrowUpRight" : "arrowDownLeft"}
                      size={14}
                      label={outgoing ? "Outgoing" : "Incoming"}
                      className={call.missed && !outgoing ? "shrink-0 text-danger" : "shrink-0 text-fg-muted"}
                    />
                    <span className="shrink-0 text-[12px] text-fg-subtle">{relativeTimeLabel(call.createdAt)}</span>
                  </EntryRow>
                </li>
              );
            })}
          </ol>
        </div>
      )}
    </section>
  );
}

const entryClass = "flex w-full items-center gap-2.5 rounded-md px-2 py-1.5 text-left";

/** An entry opens its conversation at that call; without the conversation screen it is text only. */
function EntryRow({ onOpen, children }: { onOpen: (() => void) | null; children: React.ReactNode }) {
  if (!onOpen) {
    return (
      <div className={entryClass} title={`Opening the conversation: ${NOT_BUILT_TEXT}`}>
        {children}
      </div>
    );
  }
  return (
    <PlainButton className={`${entryClass} hover:bg-hover`} onClick={onOpen}>
      {children}
    </PlainButton>
  );
}

function Face({ face, contactName }: { face: ActivityFace; contactName: string }) {
  if (face.kind === "ai") {
    return (
      <span className="inline-flex size-6 shrink-0 items-center justify-center rounded-full bg-accent-soft text-accent" role="img" aria-label="The AI receptionist">
        <Icon name="sparkle" size={14} />
      </span>
    );
  }
  if (face.kind === "member") return <Avatar name={face.name} photoUrl={face.photoUrl} teammate size={24} />;
  return <Avatar name={contactName} size={24} />;
}
