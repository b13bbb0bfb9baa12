import type { ReactNode } from "react";
import { tabLabel, type SettingsPage, type SettingsRoute } from "../../../lib/settings";
import { NotBuiltPane } from "../../../ui/foundations/NotBuilt";
import { NUMBER_SETTING_LABELS } from "../../../lib/settings/pageLabels";

export type SettingsScreens = Partial<Record<SettingsRoute["tab"], ReactNode>>;

/** Drill-in screens by page kind; a kind without one shows its not-built state. */
export type SettingsPageScreens = { [K in SettingsPage["kind"]]?: (page: Extract<SettingsPage, { kind: K }>) => ReactNode };

export function ComingSoon() {
  return (
    <div className="flex flex-1 items-center justify-center p-10 text-[14px] text-fg-muted" data-coming-soon="">
      Coming soon
    </div>
  );
}

/** The screen of a drilled-in page; every drill-in screen is filled by its own area later. */
function pageScreenName(route: SettingsRoute): string {
  const last = route.trail[route.trail.length - 1]!;
  switch (last.kind) {
    case "number":
      return "Number settings";
    case "number-setting":
      return NUMBER_SETTING_LABELS[last.setting];
    case "sender":
      return "WhatsApp sender";
    case "trunk":
      return "SIP trunk";
    case "webhook":
      return "Webhook";
    case "role":
      return "Role";
    case "queue":
      return last.id === null ? "New call queue" : "Call queue";
    case "queue-live":
      return "Live queue";
  }
}

/** What the content area shows for the route: the tab's screen, "Coming soon", or a not-built screen. */
export function TabContent({ route, shown, screens, pages = {} }: { route: SettingsRoute; shown: boolean; screens: SettingsScreens; pages?: SettingsPageScreens }) {
  if (!shown) return <ComingSoon />;
  if (route.trail.length > 0) {
    const last = route.trail[route.trail.length - 1]!;
    const render = pages[last.kind] as ((page: SettingsPage) => ReactNode) | undefined;
    return <>{render ? render(last) : <NotBuiltPane screen={pageScreenName(route)} />}</>;
  }
  return <>{screens[route.tab] ?? <NotBuiltPane screen={tabLabel(route.tab)} />}</>;
}
