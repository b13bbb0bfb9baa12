export { createFunnel, funnel, FUNNEL_EVENT, type Funnel } from "./funnel";
export type { FunnelClient } from "./client";
export { funnelSettingsFromEnv, type FunnelSettings } from "./settings";
export { useFunnelStep } from "./useFunnelStep";
