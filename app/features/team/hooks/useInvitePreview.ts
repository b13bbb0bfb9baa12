// The invitation preview: sent 400 ms after the address list last changed;
// an answer counts only while it is for the current list.
import { useCallback, useEffect, useRef, useState } from "react";
import { previewInvites } from "../../../lib/api";
import { previewFromReply, type InvitePreview } from "../model/invites";

export const PREVIEW_DELAY_MS = 400;

type Send = (emails: string[]) => PromiseLike<{ success?: boolean; data?: unknown }>;

export function useInvitePreview(addresses: readonly string[], send: Send = (emails) => previewInvites({ emails })) {
  const key = JSON.stringify(addresses);
  const [state, setState] = useState<{ key: string; preview: InvitePreview | null; failed: boolean } | null>(null);
  // Trying again asks once more for the same list, at once.
  const [attempt, setAttempt] = useState(0);
  const latest = useRef(key);
  latest.current = key;
  useEffect(() => {
    if (addresses.length === 0) {
      setState(null);
      return;
    }
    const timer = setTimeout(
      () => {
      const asked = key;
      Promise.resolve(send(JSON.parse(asked) as string[])).then(
        (reply) => {
          if (latest.current !== asked) return;
          setState({ key: asked, preview: reply?.success ? previewFromReply(reply.data) : null, failed: !reply?.success });
        },
        () => latest.current === asked && setState({ key: asked, preview: null, failed: true }),
      );
      },
      attempt > 0 ? 0 : PREVIEW_DELAY_MS,
    );
    return () => clearTimeout(timer);
    // The list's text is its identity: a new array with the same addresses is no change.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [key, attempt]);
  useEffect(() => {
    setAttempt(0);
  }, [key]);
  const current = state && state.key === key ? state : null;
  const retry = useCallback(() => {
    setState(null);
    setAttempt((n) => n + 1);
  }, []);
  return { preview: current?.preview ?? null, arrived: current !== null && !current.failed, failed: current?.failed ?? false, loading: addresses.length > 0 && current === null, retry };
}
