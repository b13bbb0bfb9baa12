import { useQuery } from "@tanstack/react-query";
import { useEffect, useRef } from "react";
import { useStore } from "zustand";
import { retryThrice } from "../api/retry";
import { fetchRuntimeConfig, runtimeConfigQueryKey } from "./fetch-runtime-config";
import { runtimeConfigStore } from "./runtime-config-store";

/** How often a mounted loader asks the service again. */
export const RUNTIME_CONFIG_REFETCH_MS = 300_000;

export interface RuntimeConfigLoaderOptions {
  appVersion: string;
  /** The client type sent with the signed-out request ("web", "macos", "windows"). */
  clientType: string;
  signedIn: boolean;
  /** Whether the page may load at all (it runs in a window). */
  enabled: boolean;
  /** Makes the service client ready before each request. */
  prepare: () => void | Promise<void>;
}

/**
 * Keeps the runtime configuration current: loads it on mount and every five
 * minutes, again at once when history sync announces a newer version, stores
 * what arrives and drops this device's overrides once developer tools are off.
 * Mounted once, inside the query client's provider.
 */
export function useRuntimeConfig({ appVersion, clientType, signedIn, enabled, prepare }: RuntimeConfigLoaderOptions): void {
  const hasLoaded = useStore(runtimeConfigStore, (state) => state.hasLoaded);
  const version = useStore(runtimeConfigStore, (state) => state.version);
  const devToolsOn = useStore(runtimeConfigStore, (state) => state.config.dev_tools_enabled === true);
  const hasOverrides = useStore(runtimeConfigStore, (state) => Object.keys(state.overrides).length > 0);
  const active = enabled && (signedIn || !hasLoaded);

  const query = useQuery({
    queryKey: runtimeConfigQueryKey(signedIn ? "session" : "public"),
    queryFn: ({ signal }) => fetchRuntimeConfig({ appVersion, clientType, signedIn, prepare, signal }),
    enabled: active,
    refetchOnMount: "always",
    refetchInterval: RUNTIME_CONFIG_REFETCH_MS,
    retry: retryThrice,
  });

  // Only answers fetched while this loader is mounted count: a cached
  // answer from before may be older than what the store already holds.
  const { data, dataUpdatedAt, isFetchedAfterMount, refetch } = query;
  useEffect(() => {
    if (!isFetchedAfterMount || data === undefined) return;
    const store = runtimeConfigStore.getState();
    if (signedIn) store.setConfig(data);
    else store.applyPublicConfig(data);
  }, [data, dataUpdatedAt, isFetchedAfterMount, signedIn]);

  const lastSeenVersion = useRef(version);
  useEffect(() => {
    const previous = lastSeenVersion.current;
    lastSeenVersion.current = version;
    if (version > previous && signedIn && active) void refetch();
  }, [version, signedIn, active, refetch]);

  useEffect(() => {
    if (hasLoaded && !devToolsOn && hasOverrides) runtimeConfigStore.getState().clearOverrides();
  }, [hasLoaded, devToolsOn, hasOverrides]);
}

/** The loader as a component for the root layout; renders nothing. */
export function RuntimeConfigLoader(props: RuntimeConfigLoaderOptions): null {
  useRuntimeConfig(props);
  return null;
}
