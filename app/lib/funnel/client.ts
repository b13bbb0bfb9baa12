// The analytics client behind the sign-up funnel: loaded on first use (the
// signed-out pages that never report carry none of it), with every automatic
// capture off and recordings masking every input and every element marked
// private. The bundle used holds the recorder itself, so nothing is fetched
// from the analytics service but its answers.
import type { FunnelSettings } from "./settings";

/** What the funnel needs of an analytics client. */
export interface FunnelClient {
  identify(id: string, properties?: Record<string, unknown>): void;
  capture(event: string, properties?: Record<string, unknown>): unknown;
  reset(): void;
  startSessionRecording(override?: boolean): void;
  stopSessionRecording(): void;
}

/** Elements whose text a recording replaces: shown e-mail addresses and phone numbers, the code boxes. */
export const PRIVATE_SELECTOR = "[data-private]";

export function clientOptions(settings: FunnelSettings) {
  return {
    api_host: settings.host,
    defaults: "2026-05-30" as const,
    person_profiles: "always" as const,
    autocapture: false,
    capture_pageview: false,
    capture_pageleave: false,
    capture_dead_clicks: false,
    capture_exceptions: false,
    capture_performance: false,
    capture_heatmaps: false,
    rageclick: false,
    disable_surveys: true,
    disable_product_tours: true,
    disable_conversations: true,
    disable_web_experiments: true,
    disable_session_recording: true,
    disable_external_dependency_loading: true,
    session_recording: { maskAllInputs: true, maskTextSelector: PRIVATE_SELECTOR },
  };
}

export async function loadFunnelClient(settings: FunnelSettings): Promise<FunnelClient> {
  const { posthog } = await import("posthog-js/dist/module.full.no-external");
  posthog.init(settings.key, clientOptions(settings));
  return posthog as unknown as FunnelClient;
}
