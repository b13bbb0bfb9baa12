import { useEffect, useState, useSyncExternalStore } from "react";
import { useFlag } from "../../lib/flags";
import { EMPTY_VIEW, type ConnectionView } from "./evaluateConnection";
import { connectionMonitor, type ConnectionMonitor } from "./connectionMonitor";

const noSubscription = () => () => {};

/** What the banner and the sidebar row show; nothing while the connection-status flag is off. */
export function useConnectionView(monitor: ConnectionMonitor = connectionMonitor): ConnectionView {
  const enabled = useFlag("enable_connection_status_web");
  const view = useSyncExternalStore(enabled ? monitor.subscribe : noSubscription, monitor.getView, monitor.getView);
  return enabled ? view : EMPTY_VIEW;
}

/** Seconds until `retryAt`, never below 0, refreshed every second. */
export function secondsLeft(retryAt: number, now: number): number {
  return Math.max(0, Math.ceil((retryAt - now) / 1_000));
}

export function useCountdown(retryAt: number | null): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    if (retryAt === null) return;
    setNow(Date.now());
    const timer = setInterval(() => setNow(Date.now()), 1_000);
    return () => clearInterval(timer);
  }, [retryAt]);
  return retryAt === null ? 0 : secondsLeft(retryAt, now);
}
