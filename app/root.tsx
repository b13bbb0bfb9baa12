import { QueryClientProvider } from "@tanstack/react-query";
import { useEffect, useMemo, type ReactNode } from "react";
import { Links, Meta, Outlet, Scripts, ScrollRestoration, useLocation, useRouteError } from "react-router";
import { PRE_PAINT_THEME_SCRIPT } from "./lib/shell/theme-script";
import "./app.css";
import { bootServiceClient } from "./features/boot/bootServiceClient";
import { ErrorPage } from "./features/boot/ErrorPage";
import { useTheme } from "./features/boot/theme";
import { useUncaughtErrorReporter } from "./features/boot/uncaughtErrors";
import { useHydrated } from "./features/boot/useHydrated";
import { startHistorySync } from "./features/session/historySync";
import { APP_VERSION, queryClient, tokenStore } from "./lib/api";
import { RuntimeConfigLoader, useFlag } from "./lib/flags";
import { configureTelemetry, logger, telemetrySettingsFromEnv } from "./lib/log";
import { shellPlatform, useShellNetworkReport, useShellRingListener } from "./lib/shell";
import { Toast } from "./ui/foundations/Toast";

configureTelemetry(telemetrySettingsFromEnv());

const log = logger.child({ module: "root" });

export function Layout({ children }: { children: ReactNode }) {
  return (
    <html lang="en">
      <head>
        <meta charSet="utf-8" />
        <meta name="viewport" content="width=device-width, initial-scale=1, minimum-scale=1" />
        <title>Quillmere</title>
        {/* Before any style sheet: a dark page must not flash white. */}
        <script dangerouslySetInnerHTML={{ __html: PRE_PAINT_THEME_SCRIPT }} />
        <Meta />
        <Links />
      </head>
      <body>
        {children}
        <ScrollRestoration />
        <Scripts />
      </body>
    </html>
  );
}

function useHistorySyncAtStart(): void {
  useEffect(() => {
    if (!tokenStore.hasStoredToken()) return;
    startHistorySync().catch((error: unknown) => log.warn({ err: error }, "history sync did not start"));
  }, []);
}

export default function Root() {
  const location = useLocation();
  // Signing in and out happens between navigations: read the token again on each.
  const signedIn = useMemo(() => tokenStore.hasStoredToken(), [location]);
  const ringToastEnabled = useFlag("enable_desktop_ring_toast");

  useHistorySyncAtStart();
  useUncaughtErrorReporter();
  useShellNetworkReport();
  useShellRingListener(ringToastEnabled);
  useTheme();

  return (
    <QueryClientProvider client={queryClient}>
      <RuntimeConfigLoader
        appVersion={APP_VERSION}
        clientType={shellPlatform}
        signedIn={signedIn}
        enabled
        prepare={bootServiceClient}
      />
      <Outlet />
      <Toast />
    </QueryClientProvider>
  );
}

// Shown in the host page until the first route has loaded.
export function HydrateFallback() {
  return <div className="min-h-screen bg-canvas" />;
}

export function ErrorBoundary() {
  const error = useRouteError();
  // An unknown path is a 404 from the very first render, while the host page
  // holds the hydrate fallback's markup: match it, then show the error page.
  const hydrated = useHydrated();
  if (!hydrated) return <HydrateFallback />;
  return <ErrorPage error={error} />;
}
