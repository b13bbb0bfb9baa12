import { useMemo } from "react";
import { useStore } from "zustand";
import { effectiveFlag, runtimeConfigStore, type FlagName } from "../../../lib/flags";
import { usePermissions } from "../../../lib/profile";
import { SETTINGS_TABS, type SettingsTab } from "../../../lib/settings";

/** Which tabs the user sees now, from the flags and the permission set. */
export function useTabConditions(): (tab: SettingsTab) => boolean {
  const config = useStore(runtimeConfigStore, (s) => s.config);
  const overrides = useStore(runtimeConfigStore, (s) => s.overrides);
  const permissions = usePermissions();
  return useMemo(() => {
    const flag = (name: FlagName) => effectiveFlag({ config, overrides }, name);
    const shown = new Map(SETTINGS_TABS.map((t) => [t.key, t.shown(flag, permissions)]));
    return (tab: SettingsTab) => shown.get(tab) ?? false;
  }, [config, overrides, permissions]);
}
