// The hooks over optimistic controls: one control per call, rebuilt when
// the runner id or the call kind changes.
import { useCallback, useEffect, useRef, useState } from "react";
import type { RealtimeTimers } from "../../../lib/realtime";
import type { CallKind } from "../engine/types";
import type { CallWs, ControlMessage } from "./callWs";
import { createOptimisticControl, HOLD_CONTROL, RECORDING_CONTROL, type ControlConfig, type OptimisticControl } from "./optimisticControl";

export interface CallControlTarget {
  ws: CallWs;
  /** The call's runner id as the snapshot shows it; a change starts the control over. */
  runnerId: string | null;
  kind?: CallKind;
  timers?: RealtimeTimers;
}

export function useOptimisticCallControl<V>(config: ControlConfig<V>, { ws, runnerId, kind = "pstn", timers }: CallControlTarget) {
  const [value, setValue] = useState<V>(config.initial);
  const [pending, setPending] = useState(false);
  const control = useRef<OptimisticControl<V> | null>(null);
  useEffect(() => {
    setValue(config.initial);
    setPending(false);
    const next = createOptimisticControl<V>({ ws, config, kind, timers, onChange: (v) => setValue(() => v), onPending: setPending });
    control.current = next;
    return () => {
      next.dispose();
      if (control.current === next) control.current = null;
    };
  }, [ws, config, kind, runnerId, timers]);
  const act = useCallback((type: ControlMessage["type"], optimistic: V) => control.current?.act(type, optimistic), []);
  return [value, act, pending] as const;
}

export function useHold(target: CallControlTarget) {
  const [isHeld, act, pending] = useOptimisticCallControl(HOLD_CONTROL, target);
  return {
    isHeld,
    /** The hold or resume pressed last is not confirmed yet: the caller may still hear. */
    pending,
    startHold: () => {
      if (!isHeld) act("start_hold", true);
    },
    stopHold: () => {
      if (isHeld) act("stop_hold", false);
    },
  };
}

export function useRecording(target: CallControlTarget) {
  const [recordingId, act] = useOptimisticCallControl(RECORDING_CONTROL, target);
  return {
    recordingId,
    isRecording: recordingId !== null,
    startRecording: () => {
      if (recordingId === null) act("start_recording", "pending");
    },
    stopRecording: () => {
      if (recordingId !== null) act("stop_recording", null);
    },
  };
}
