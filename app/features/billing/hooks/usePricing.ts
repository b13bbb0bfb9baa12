import { useQuery } from "@tanstack/react-query";
import { billingKeys } from "../../../lib/billing";
import { teamPricing } from "../../../lib/api";
import type { FeatureGroup } from "../model/plans";

const PRICING_FRESH_MS = 300_000;

async function readPricing(): Promise<FeatureGroup[]> {
  const reply = await teamPricing<{ feature_groups?: unknown }>();
  if (!reply?.success) throw new Error(reply?.message || "Could not load pricing");
  const groups = reply.data?.feature_groups;
  return Array.isArray(groups) ? groups.filter((g): g is FeatureGroup => typeof g === "object" && g !== null && Array.isArray((g as FeatureGroup).features)) : [];
}

/** The comparison's feature groups, reused for five minutes. */
export function usePricing(): { groups: FeatureGroup[]; isLoading: boolean } {
  const query = useQuery({ queryKey: billingKeys.pricing, queryFn: readPricing, staleTime: PRICING_FRESH_MS });
  return { groups: query.data ?? [], isLoading: query.isPending };
}
