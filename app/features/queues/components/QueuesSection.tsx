// The sidebar's "Call queues" rows: on-duty status, logging in and out, and
// opening a queue's live view.
import { useEffect, useMemo, useState } from "react";
import { useStore } from "zustand";
import { useTableStore } from "../../../lib/db";
import { homeNavStore } from "../../../lib/home/homeNavStore";
import { usePermissions } from "../../../lib/profile";
import { endOfToday, myQueues, recomputeDelay, type MyQueue } from "../../../lib/queues";
import { currentUserStore } from "../../../lib/stores/current-user-store";
import { cn } from "../../../ui/foundations/cn";
import { Menu, MenuItem } from "../../../ui/foundations/Menu";
import { error as toastError } from "../../../ui/foundations/toastStore";
import { Tooltip } from "../../../ui/foundations/Tooltip";
import { logIn, logOut } from "../api/queueWrites";
import { queueRowsStore } from "../hooks/queueRows";

const HOUR_MS = 3_600_000;
const timeText = (at: Date) => at.toLocaleTimeString(undefined, { hour: "numeric", minute: "2-digit" });

export const dutyTooltip = (q: MyQueue): string => (q.loggedIn ? "On duty" : q.loggedOutUntil ? `Logged out until ${timeText(q.loggedOutUntil)}` : "Logged out");

/** The queues recomputed when time passes the earliest logged-out end (250 ms after it, a day at most). */
export function useMyQueues(now: () => number = Date.now): MyQueue[] {
  const { records } = useTableStore(queueRowsStore);
  const userId = useStore(currentUserStore, (s) => s.userId);
  const { canManageNumbers } = usePermissions();
  const [tick, setTick] = useState(0);
  const queues = useMemo(() => myQueues(records, userId, canManageNumbers, now()), [records, userId, canManageNumbers, tick, now]);
  useEffect(() => {
    const delay = recomputeDelay(queues, now());
    if (delay === null) return;
    const timer = setTimeout(() => setTick((t) => t + 1), delay);
    return () => clearTimeout(timer);
  }, [queues, now]);
  return queues;
}

const rowClass = (active: boolean, busy: boolean) =>
  cn("flex h-8 w-full items-center gap-2 rounded-md px-2 text-left text-[13px]", active ? "bg-selected font-medium text-fg" : "text-fg-muted hover:bg-hover hover:text-fg", busy && "pointer-events-none opacity-60");

/** The rows of `queues`: the user's own (`useMyQueues`), which also decide whether the section shows. */
export function QueuesSection({ queues }: { queues: MyQueue[] }) {
  const nav = useStore(homeNavStore);
  const { canManageNumbers } = usePermissions();
  const [busy, setBusy] = useState<string | null>(null);
  const open = (id: string) => homeNavStore.getState().openQueue(id);
  const run = async (id: string, write: () => Promise<{ success: boolean; error?: string }>, failure: string) => {
    setBusy(id);
    const result = await write();
    setBusy(null);
    if (!result.success) toastError(result.error || failure);
  };
  return (
    <>
      {queues.map((q) => {
        const active = nav.context === "queue" && nav.selectedQueueId === q.id;
        const disabled = busy === q.id;
        if (!q.isMember) {
          return (
            <button key={q.id} type="button" data-queue-row={q.id} aria-current={active ? "page" : undefined} onClick={() => open(q.id)} className={rowClass(active, false)}>
              <span aria-hidden>{q.emoji}</span>
              <span className="min-w-0 flex-1 truncate">Watch {q.name}</span>
            </button>
          );
        }
        return (
          <Menu
            key={q.id}
            align="start"
            trigger={
              <button type="button" data-queue-row={q.id} aria-current={active ? "page" : undefined} disabled={disabled} aria-disabled={disabled || undefined} className={rowClass(active, disabled)}>
                <span aria-hidden>{q.emoji}</span>
                <span className="min-w-0 flex-1 truncate">{q.name}</span>
                <Tooltip label={dutyTooltip(q)}>
                  <span data-duty={q.loggedIn ? "on" : "off"} aria-label={q.loggedIn ? "On duty" : "Off duty"} className={cn("size-2 shrink-0 rounded-full", q.loggedIn ? "bg-[#2fa866]" : "bg-[#8a8f98]")} />
                </Tooltip>
              </button>
            }
          >
            {canManageNumbers && <MenuItem onSelect={() => open(q.id)}>Open queue</MenuItem>}
            {q.loggedIn ? (
              <>
                <MenuItem onSelect={() => void run(q.id, () => logOut(q.id, new Date(Date.now() + HOUR_MS)), "Failed to log out")}>Log out for 1 hour</MenuItem>
                <MenuItem onSelect={() => void run(q.id, () => logOut(q.id, endOfToday(new Date())), "Failed to log out")}>Log out for the rest of the day</MenuItem>
                <MenuItem onSelect={() => void run(q.id, () => logOut(q.id, null), "Failed to log out")}>Log out until I log back in</MenuItem>
              </>
            ) : (
              <MenuItem onSelect={() => void run(q.id, () => logIn(q.id), "Failed to log in")}>Log in</MenuItem>
            )}
          </Menu>
        );
      })}
    </>
  );
}
