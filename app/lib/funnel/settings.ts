// Build-time settings of the sign-up funnel's analytics: the project key has
// no default, so a build without one has no analytics client and sends nothing.

export interface FunnelSettings {
  key: string;
  host: string;
}

/** The analytics service's public ingestion endpoint, used when the build names none. */
export const DEFAULT_FUNNEL_HOST = "https://us.i.posthog.com";

/** A project key: the public-key prefix and 44 letters and digits. */
const KEY_PATTERN = /^phc_[A-Za-z0-9]{44}$/;

/** The settings of this build, or null when it has no (well-formed) key. */
export function funnelSettingsFromEnv(env: Record<string, unknown> = import.meta.env): FunnelSettings | null {
  const text = (name: string) => (typeof env[name] === "string" ? (env[name] as string).trim() : "");
  const key = text("VITE_ANALYTICS_KEY");
  if (!KEY_PATTERN.test(key)) return null;
  return { key, host: text("VITE_ANALYTICS_HOST") || DEFAULT_FUNNEL_HOST };
}
