import { useEffect, useRef } from "react";
import { currentUserStore } from "../stores/current-user-store";
import { funnel as pageFunnel, type Funnel } from "./funnel";

/**
 * While a sign-up or onboarding page shows `step`: reports it (again on each
 * change) and keeps a session recording running until the page goes.
 */
export function useFunnelStep(step: string | null, funnel: Funnel = pageFunnel): void {
  useEffect(() => {
    funnel.startRecording();
    return () => funnel.stopRecording();
  }, [funnel]);
  // Once per step shown: an effect run again for the same step (a remount in
  // development) reports nothing new.
  const reported = useRef<string | null>(null);
  useEffect(() => {
    if (!step || reported.current === step) return;
    reported.current = step;
    funnel.step(step, currentUserStore.getState().userId);
  }, [step, funnel]);
}
