import { useCallback, useMemo } from "react";
import { Q } from "@nozbe/watermelondb";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { apiErrorMessage, retryTwice } from "../api";
import { ApiError } from "../api/errors";
import { database, useObservableRecords, type PhoneNumberBusinessHours } from "../db";
import { phoneNumberBusinessHoursTable } from "../db/schema/phoneNumbers";
import { logger } from "../log";
import type { SpecialDate } from "../schedule/holidays";
import { businessHoursView, refreshBusinessHours, writeBusinessHours, type BusinessHoursChange, type BusinessHoursView } from "./businessHours";
import type { WriteResult } from "./numberWrites";

const log = logger.child({ module: "BusinessHours" });

export const businessHoursKeys = {
  sync: (numberId: string) => ["phone-number-business-hours", "sync", numberId] as const,
};

const OBSERVED = ["enabled", "timezone", "days", "out_of_hours_action", "special_dates", "synced_at"];

export interface BusinessHoursState {
  hours: BusinessHoursView | null;
  isLoading: boolean;
  error: string | null;
  /** The service holds no business hours for the number (it answered 404) and none are stored here. */
  notSet: boolean;
  /** Reads them from the service again. */
  retry(): void;
}

/** The number's local business hours, refreshed from the service while the screen shows them. */
export function useBusinessHours(numberId: string): BusinessHoursState {
  const { records, loaded } = useObservableRecords(numberId ? `num-hours:${numberId}` : null, () =>
    database.get<PhoneNumberBusinessHours>(phoneNumberBusinessHoursTable.name).query(Q.where("phone_number_id", numberId), Q.take(1)).observeWithColumns(OBSERVED),
  );
  const query = useQuery({
    queryKey: businessHoursKeys.sync(numberId),
    queryFn: async () => {
      try {
        return await refreshBusinessHours(numberId);
      } catch (error) {
        log.warn("Failed to sync phone number business hours", { phone_number_id: numberId, error: apiErrorMessage(error) ?? String(error) });
        throw error;
      }
    },
    enabled: Boolean(numberId),
    refetchOnWindowFocus: true,
    staleTime: 0,
    gcTime: 600_000,
    retry: retryTwice,
  });
  const row = records[0] ?? null;
  const hours = useMemo(() => (row ? businessHoursView(row) : null), [records]);
  const answered = query.isSuccess || query.isError;
  const notFound = query.error instanceof ApiError && query.error.status === 404;
  const refetch = query.refetch;
  const retry = useCallback(() => void refetch(), [refetch]);
  return {
    hours,
    isLoading: !hours && (!loaded || !answered),
    // A read running again (a retry) is no failure yet.
    error: query.error && !notFound && !query.isFetching ? (apiErrorMessage(query.error) ?? "Failed to load business hours") : null,
    notSet: !hours && loaded && notFound,
    retry,
  };
}

/**
 * Business-hours writes. A write made while another runs waits for it and
 * then starts from the record it stored, so no edit is refused or lost.
 * `unset` is where a number without a record starts (see `writeBusinessHours`).
 */
export function useUpdateBusinessHours(numberId: string, unset: BusinessHoursView | null = null): { updateBusinessHours(change: BusinessHoursChange | ((stored: BusinessHoursView) => BusinessHoursChange)): Promise<WriteResult> } {
  const client = useQueryClient();
  const updateBusinessHours = useCallback(
    async (change: BusinessHoursChange | ((stored: BusinessHoursView) => BusinessHoursChange)) => {
      const result = await writeBusinessHours(numberId, change, undefined, unset);
      if (result.success) void client.invalidateQueries({ queryKey: businessHoursKeys.sync(numberId) });
      return result;
    },
    [client, numberId, unset],
  );
  return { updateBusinessHours };
}

/** The stored special dates and a save that writes the whole record with the new list. */
export function useSpecialDates(numberId: string, unset: BusinessHoursView | null = null): { dates: SpecialDate[]; save(list: SpecialDate[]): Promise<WriteResult> } {
  const { hours } = useBusinessHours(numberId);
  const { updateBusinessHours } = useUpdateBusinessHours(numberId, unset);
  const save = useCallback((list: SpecialDate[]) => updateBusinessHours({ special_dates: list }), [updateBusinessHours]);
  return { dates: hours?.specialDates ?? [], save };
}
