import { useEffect, useRef, useState } from "react";

export const COMMIT_DELAY_MS = 250;

/**
 * The text as typed, handed on 250 ms after the last change; a value changed
 * from outside replaces what is shown.
 */
export function useCommitLater(value: string, commit: (next: string) => void): [string, (next: string) => void] {
  const [draft, setDraft] = useState(value);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const commitRef = useRef(commit);
  commitRef.current = commit;
  const pending = useRef<string | null>(null);

  useEffect(() => {
    if (pending.current === null) setDraft(value);
  }, [value]);

  useEffect(
    () => () => {
      if (timer.current) clearTimeout(timer.current);
    },
    [],
  );

  const change = (next: string) => {
    setDraft(next);
    pending.current = next;
    if (timer.current) clearTimeout(timer.current);
    timer.current = setTimeout(() => {
      timer.current = null;
      pending.current = null;
      commitRef.current(next);
    }, COMMIT_DELAY_MS);
  };
  return [draft, change];
}
