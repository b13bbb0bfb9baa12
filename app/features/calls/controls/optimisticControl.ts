// A call control that flips at once and falls back when the backend does
// not confirm the change in time. Events always apply; a status snapshot is
// ignored while an unconfirmed change waits, so an older status cannot
// overwrite it.
import { logger } from "../../../lib/log";
import { browserTimers, type RealtimeMessage, type RealtimeTimers } from "../../../lib/realtime";
import type { TimerHandle } from "../../../lib/realtime/timers";
import type { CallKind } from "../engine/types";
import { controllableKind, refusalErrors, sendWithRunner, type CallWs, type ControlMessage } from "./callWs";

const log = logger.child({ module: "useOptimisticCallControl" });

export const REVERT_AFTER_MS = 5_000;
export const STATUS_REPLY_WITHIN_MS = 7_000;

export interface ControlConfig<V> {
  label: string;
  initial: V;
  statusRequest: ControlMessage["type"];
  /** Confirmations that always apply. */
  events: Record<string, (message: Record<string, unknown>) => V>;
  /** Status replies, ignored while a revert waits. */
  snapshots: Record<string, (message: Record<string, unknown>) => V>;
}

export interface OptimisticControl<V> {
  value(): V;
  /** True while a change is shown that the backend has not confirmed yet. */
  pending(): boolean;
  act(type: ControlMessage["type"], optimistic: V): void;
  dispose(): void;
}

export interface OptimisticControlOptions<V> {
  ws: CallWs;
  config: ControlConfig<V>;
  kind: CallKind;
  onChange(value: V): void;
  onPending?(pending: boolean): void;
  timers?: RealtimeTimers;
}

export function createOptimisticControl<V>({ ws, config, kind, onChange, onPending, timers = browserTimers }: OptimisticControlOptions<V>): OptimisticControl<V> {
  let shown = config.initial;
  let revertTimer: TimerHandle | null = null;
  // The change waiting for its confirmation: what was sent, and what showed before it.
  let waiting: { type: ControlMessage["type"]; previous: V } | null = null;
  let statusTimer: TimerHandle | null = null;
  let disposed = false;

  const show = (value: V) => {
    if (Object.is(value, shown)) return;
    shown = value;
    onChange(value);
  };
  const cancelRevert = () => {
    if (revertTimer !== null) timers.clearTimeout(revertTimer);
    revertTimer = null;
    if (waiting !== null) {
      waiting = null;
      onPending?.(false);
    }
  };
  const cancelStatus = () => {
    if (statusTimer !== null) timers.clearTimeout(statusTimer);
    statusTimer = null;
  };

  const unsubscribe = ws.subscribe((message: RealtimeMessage) => {
    if (disposed) return;
    const m = message as Record<string, unknown>;
    const event = config.events[message.type];
    if (event) {
      cancelRevert();
      cancelStatus();
      show(event(m));
      return;
    }
    // The backend refused the change it was sent: nothing to wait for.
    if (waiting !== null && message.type === waiting.type && refusalErrors(message)) {
      const { previous } = waiting;
      cancelRevert();
      log.info({ control: config.label }, "Call control refused");
      show(previous);
      return;
    }
    const snapshot = config.snapshots[message.type];
    if (snapshot) {
      if (revertTimer !== null) return;
      cancelStatus();
      show(snapshot(m));
    }
  });

  if (controllableKind(kind) && sendWithRunner(ws, { type: config.statusRequest } as ControlMessage)) {
    const request = config.statusRequest;
    statusTimer = timers.setTimeout(() => {
      statusTimer = null;
      log.warn({ control: config.label }, `No reply within ${STATUS_REPLY_WITHIN_MS}ms of ${request}`);
    }, STATUS_REPLY_WITHIN_MS);
  }

  return {
    value: () => shown,
    pending: () => waiting !== null,
    act(type, optimistic) {
      if (disposed) return;
      if (!ws.getRunnerId()) {
        log.warn({ control: config.label }, "No call to control yet");
        return;
      }
      const previous = shown;
      cancelRevert();
      show(optimistic);
      waiting = { type, previous };
      onPending?.(true);
      revertTimer = timers.setTimeout(() => {
        revertTimer = null;
        waiting = null;
        onPending?.(false);
        log.warn({ control: config.label, value: previous }, "Call control not confirmed within timeout; reverting optimistic state");
        show(previous);
      }, REVERT_AFTER_MS);
      sendWithRunner(ws, { type } as ControlMessage);
    },
    dispose() {
      disposed = true;
      cancelRevert();
      cancelStatus();
      unsubscribe();
    },
  };
}

const recordingId = (m: Record<string, unknown>): string | null => (typeof m.eve_recording_id === "string" && m.eve_recording_id ? m.eve_recording_id : null);

export const HOLD_CONTROL: ControlConfig<boolean> = {
  label: "hold",
  initial: false,
  statusRequest: "get_hold_status",
  events: { hold_started: () => true, hold_stopped: () => false },
  snapshots: { hold_status: (m) => m.is_held === true },
};

/** Recording: null when not recording, "pending" until the backend names the recording. */
export const RECORDING_CONTROL: ControlConfig<string | null> = {
  label: "recording",
  initial: null,
  statusRequest: "get_recording_status",
  events: { recording_started: (m) => recordingId(m) ?? "pending", recording_stopped: () => null },
  snapshots: { recording_status: recordingId },
};
