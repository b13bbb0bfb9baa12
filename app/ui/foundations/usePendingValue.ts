import { useCallback, useRef, useState } from "react";

/**
 * A control's shown value while its write runs: the picked value until the
 * last write it started settles, then the stored value again (which, after
 * a failure, is the value before the change).
 */
export function usePendingValue<T>(stored: T): [shown: T, change: (value: T, write: () => Promise<unknown>) => Promise<void>] {
  const [pending, setPending] = useState<{ value: T } | null>(null);
  const latest = useRef(0);
  const change = useCallback(async (value: T, write: () => Promise<unknown>) => {
    const ticket = ++latest.current;
    setPending({ value });
    try {
      await write();
    } finally {
      if (latest.current === ticket) setPending(null);
    }
  }, []);
  return [pending ? pending.value : stored, change];
}
