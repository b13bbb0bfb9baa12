import { useQuery } from "@tanstack/react-query";
import { billingKeys, type BillingInterval, type Subscription } from "../../../lib/billing";
import { listPlans } from "../../../lib/api";
import { planChoices, type Plan, type PlanChoices } from "../model/plans";

async function readPlans(): Promise<Plan[]> {
  const reply = await listPlans<unknown>();
  if (!reply?.success) throw new Error(reply?.message || "Could not load plans");
  const data = reply.data as { plans?: unknown } | unknown[] | null | undefined;
  const list = Array.isArray(data) ? data : Array.isArray((data as { plans?: unknown } | null)?.plans) ? ((data as { plans: unknown[] }).plans) : [];
  return list.filter((p): p is Plan => typeof p === "object" && p !== null && typeof (p as Plan).id === "string" && typeof (p as Plan).name === "string");
}

/** The chooser's cards for the interval shown; the list on the query client's defaults. */
export function usePlans(interval: BillingInterval, subscription: Subscription): PlanChoices & { isLoading: boolean } {
  const query = useQuery({ queryKey: billingKeys.plans, queryFn: readPlans });
  return { ...planChoices(query.data ?? [], interval, subscription), isLoading: query.isPending };
}
