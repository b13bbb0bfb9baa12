import { useEffect, useState } from "react";
import { searchQuery } from "../model/plan";

export const QUERY_DELAY_MS = 150;

/**
 * The query of the typed text, taken up QUERY_DELAY_MS after the last
 * keystroke, or at once while `now` holds (an Enter waits on the results of
 * what was typed).
 */
export function useDebouncedQuery(typed: string, { delay = QUERY_DELAY_MS, now = false }: { delay?: number; now?: boolean } = {}): string {
  const next = searchQuery(typed);
  const [query, setQuery] = useState(next);
  useEffect(() => {
    if (next === query) return;
    if (now) {
      setQuery(next);
      return;
    }
    const timer = setTimeout(() => setQuery(next), delay);
    return () => clearTimeout(timer);
  }, [next, query, delay, now]);
  return now ? next : query;
}
