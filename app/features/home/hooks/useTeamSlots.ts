import { useLayoutEffect, useState, type RefObject } from "react";
import { teamSlots, type SlotMetrics } from "../../../lib/home";

/** The member rows that fit under the inboxes, recomputed whenever either block changes size. */
export function useTeamSlots(scrollRef: RefObject<HTMLElement | null>, inboxesRef: RefObject<HTMLElement | null>, metrics: SlotMetrics): number {
  const [slots, setSlots] = useState(metrics.min);
  useLayoutEffect(() => {
    const scroll = scrollRef.current;
    if (!scroll) return;
    const measure = () => setSlots(teamSlots(scroll.clientHeight, inboxesRef.current?.offsetHeight ?? 0, metrics));
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    observer.observe(scroll);
    if (inboxesRef.current) observer.observe(inboxesRef.current);
    return () => observer.disconnect();
  }, [scrollRef, inboxesRef, metrics]);
  return slots;
}
