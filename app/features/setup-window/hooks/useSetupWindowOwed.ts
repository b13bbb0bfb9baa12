// Whether the service still owes the team's owner the set-up window.
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useCallback } from "react";
import { onboardingStatus, setupWindowDone } from "../../../lib/api";
import { useFlag } from "../../../lib/flags";
import { logger } from "../../../lib/log";

const log = logger.child({ module: "setupWindow" });

export const setupWindowKey = ["onboarding-status", "setup-window"] as const;

export interface SetupOwed {
  owed: boolean;
  country: string | null;
}

export function readOwed(data: unknown): SetupOwed {
  const status = (data && typeof data === "object" ? data : {}) as { setup_window_owed?: unknown; country?: unknown };
  return { owed: status.setup_window_owed === true, country: typeof status.country === "string" && status.country !== "" ? status.country : null };
}

export function useSetupWindowOwed(): SetupOwed {
  const on = useFlag("enable_setup_window_web");
  const query = useQuery({
    queryKey: setupWindowKey,
    queryFn: async () => (await onboardingStatus()).data ?? null,
    enabled: on,
    staleTime: Infinity,
    refetchOnWindowFocus: false,
    select: readOwed,
  });
  return on && query.data ? query.data : { owed: false, country: null };
}

/** Closes for good: the window goes at once, the service is told once. */
export function useCloseSetupWindow(): () => void {
  const client = useQueryClient();
  return useCallback(() => {
    client.setQueryData(setupWindowKey, (status: unknown) => ({ ...(status && typeof status === "object" ? status : {}), setup_window_owed: false }));
    setupWindowDone().then(
      () => undefined,
      (error: unknown) => log.warn({ err: error }, "set-up window close not saved"),
    );
  }, [client]);
}
