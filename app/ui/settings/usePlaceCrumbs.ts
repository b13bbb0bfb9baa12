import { useContext } from "react";
import { SettingsPlaceContext, tabLabel } from "../../lib/settings";
import { usePageLabels } from "./usePageLabels";
import type { Crumb } from "./Breadcrumb";

/**
 * "Workspace" › tab label on a tab page; on a drilled-in page the tab and
 * each earlier page link back, the last page has no link. Outside the
 * dialog (the kit page) the given fallback is used.
 */
export function usePlaceCrumbs(fallback: readonly Crumb[] = []): Crumb[] {
  const place = useContext(SettingsPlaceContext);
  const labels = usePageLabels(place?.route.trail ?? []);
  if (!place) return [...fallback];
  const { route, navigate } = place;
  const tab: Crumb = { label: tabLabel(route.tab), onClick: route.trail.length > 0 ? () => navigate.backTo(0) : undefined };
  return [
    { label: "Workspace" },
    tab,
    ...labels.map((label, i) => ({ label, onClick: i < labels.length - 1 ? () => navigate.backTo(i + 1) : undefined })),
  ];
}
