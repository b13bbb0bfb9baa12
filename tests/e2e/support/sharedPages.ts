// One page build for a whole browser-test run. The build carries placeholder
// addresses for the stand-in service and the telemetry receiver; each test
// file's static site swaps in its own ports while serving, so every file gets
// pages that talk to its own service without building them again.
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { join, resolve } from "node:path";
import { inject } from "vitest";
import { buildPages, serveSite, type StaticSite } from "../boot/harness";

// Loopback addresses nothing listens on, long enough to never be part of
// another string in the bundle.
export const SERVICE_PLACEHOLDER = "http://127.0.0.254:65535";
export const TELEMETRY_PLACEHOLDER = "http://127.0.0.253:65535";
export const ANALYTICS_PLACEHOLDER = "http://127.0.0.252:65535";
/** The sign-up funnel's analytics key of the test builds (of the key's shape, known to no analytics service). */
export const TEST_ANALYTICS_KEY = "phc_00000000quillmeretestkey00000000000000000000";
/** Where a test build's analytics client sends: the stand-in's receiver. */
export const analyticsHost = (serviceUrl: string) => `${serviceUrl}/__analytics`;

declare module "vitest" {
  export interface ProvidedContext {
    /** The run's shared page build (its client folder), "" when there is none. */
    sharedPages: string;
  }
}

/** Build settings of the browser tests' shared build: the development pages are in it. */
export const SHARED_ENV: Record<string, string> = { QUILLMERE_DEV_PAGES: "1" };

/** Whether a file asking for `env` can use the shared build. */
export const sharesBuild = (env: Record<string, string>) => Object.entries(env).every(([k, v]) => SHARED_ENV[k] === v);

/** Builds the run's pages with `env`; returns the build folder and its removal. */
export async function buildSharedPages(env: Record<string, string> = {}) {
  mkdirSync(resolve("out"), { recursive: true });
  const dir = mkdtempSync(join(resolve("out"), "shared-pages-"));
  await buildPages(dir, { ...env, VITE_API_BASE_URL: SERVICE_PLACEHOLDER, VITE_TELEMETRY_ENDPOINT: TELEMETRY_PLACEHOLDER, VITE_ANALYTICS_KEY: TEST_ANALYTICS_KEY, VITE_ANALYTICS_HOST: ANALYTICS_PLACEHOLDER });
  return { client: join(dir, "client"), remove: () => rmSync(dir, { recursive: true, force: true }) };
}

/** The run's shared pages served on `sitePort` for the service at `serviceUrl`, or null outside such a run. */
export async function serveSharedPages(sitePort: number, serviceUrl: string): Promise<StaticSite | null> {
  let client = "";
  try {
    client = inject("sharedPages") ?? "";
  } catch {
    client = "";
  }
  if (!client) return null;
  return serveSite(client, sitePort, {}, { [SERVICE_PLACEHOLDER]: serviceUrl, [TELEMETRY_PLACEHOLDER]: `http://127.0.0.1:${sitePort}`, [ANALYTICS_PLACEHOLDER]: analyticsHost(serviceUrl) });
}
