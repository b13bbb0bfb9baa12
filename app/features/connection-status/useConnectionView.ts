import { useCallback, useSyncExternalStore } from "react";
import { useChangingNow } from "../../lib/time/useChangingNow";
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

/** Seconds until `retryAt`, never below 0. */
export function secondsLeft(retryAt: number, now: number): number {
  return Math.max(0, Math.ceil((retryAt - now) / 1_000));
}

/** When the count of seconds left next goes down; null once it reads 0. */
export function nextCountdownChange(retryAt: number, now: number): number | null {
  const left = secondsLeft(retryAt, now);
  return left === 0 ? null : retryAt - (left - 1) * 1_000;
}

const deviceClock = () => Date.now();

/** The seconds left, redrawn as each one goes by while the countdown is on screen. */
export function useCountdown(retryAt: number | null): number {
  const next = useCallback((now: number) => (retryAt === null ? null : nextCountdownChange(retryAt, now)), [retryAt]);
  const now = useChangingNow(deviceClock, retryAt === null ? null : next);
  return retryAt === null ? 0 : secondsLeft(retryAt, now);
}
