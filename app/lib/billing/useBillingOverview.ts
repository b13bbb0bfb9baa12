// The team's plan, card and invoices, read from the service's overview.
import { queryOptions, useQuery } from "@tanstack/react-query";
import { overview } from "../api";
import { billingKeys } from "./keys";
import { emptyOverview, overviewView, type OverviewView } from "./overviewView";
import { replyData } from "./readReply";

export const billingOverviewQuery = queryOptions({
  queryKey: billingKeys.overview,
  queryFn: async () => overviewView(replyData(await overview<unknown>(), "Could not load billing")),
});

export interface BillingOverview extends OverviewView {
  isLoading: boolean;
}

/** The overview as the screens show it; read again when the window regains focus. */
export function useBillingOverview(): BillingOverview {
  const query = useQuery(billingOverviewQuery);
  return { ...(query.data ?? emptyOverview), isLoading: query.isPending };
}
