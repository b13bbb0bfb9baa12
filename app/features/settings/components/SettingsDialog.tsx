import { useLayoutEffect, useMemo, useRef } from "react";
import { useStore } from "zustand";
import {
  drillDirection,
  routeKey,
  settingsDialogStore,
  SETTINGS_TABS,
  SettingsPlaceContext,
  tabLabel,
  type SettingsRoute,
} from "../../../lib/settings";
import { CloseButton, PlainButton } from "../../../ui/foundations/buttons";
import { cn } from "../../../ui/foundations/cn";
import { OverlayDialog } from "../../../ui/foundations/OverlayDialog";
import { useIsNarrow } from "../../../ui/foundations/useIsNarrow";
import { Icon } from "../../../ui/icons/Icon";
import { useTabConditions } from "../hooks/useVisibleTabs";
import "../settings.css";
import { TAB_ICONS } from "../tabIcons";
import { RouteDialogs, type SettingsDialogScreens } from "./RouteDialogs";
import { TabContent, type SettingsPageScreens, type SettingsScreens } from "./TabContent";

function TabMenu({ route, shown, onChoose, className }: { route: SettingsRoute; shown: (tab: SettingsRoute["tab"]) => boolean; onChoose: (tab: SettingsRoute["tab"]) => void; className?: string }) {
  return (
    <nav aria-label="Settings" className={className}>
      <ul className="flex flex-col gap-0.5">
        {SETTINGS_TABS.filter((t) => shown(t.key)).map((t) => {
          const active = t.key === route.tab;
          return (
            <li key={t.key}>
              <PlainButton
                onClick={() => onChoose(t.key)}
                aria-current={active ? "page" : undefined}
                className={cn(
                  "flex h-9 w-full items-center gap-2.5 rounded-md px-2.5 text-left text-[13px] max-sm:h-11 max-sm:text-[14px]",
                  active ? "bg-selected font-medium text-fg" : "text-fg hover:bg-hover",
                )}
              >
                <Icon name={TAB_ICONS[t.key]} size={16} className="shrink-0 text-fg-muted" />
                <span className="truncate">{t.label}</span>
              </PlainButton>
            </li>
          );
        })}
      </ul>
    </nav>
  );
}

/** The content of the place: re-mounted and scrolled to the top whenever the route key changes, with the drill transition. */
function PlaceContent({ route, shown, screens, pages }: { route: SettingsRoute; shown: boolean; screens: SettingsScreens; pages?: SettingsPageScreens }) {
  const key = routeKey(route);
  const previous = useRef<SettingsRoute | null>(null);
  const direction = useMemo(() => (previous.current && routeKey(previous.current) !== key ? drillDirection(previous.current, route) : null), [key]);
  const scroller = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    previous.current = route;
    if (scroller.current) scroller.current.scrollTop = 0;
  }, [key]);
  const drilled = route.trail.length > 0;
  return (
    <div
      key={key}
      ref={scroller}
      data-route={key}
      className={cn("flex min-h-0 flex-1 flex-col", drilled ? "overflow-hidden" : "overflow-y-auto", direction && `settings-drill-${direction}`)}
    >
      {drilled ? (
        <TabContent route={route} shown={shown} screens={screens} pages={pages} />
      ) : (
        <div className="mx-auto flex w-full max-w-[764px] flex-1 flex-col px-6 pb-8">
          <TabContent route={route} shown={shown} screens={screens} pages={pages} />
        </div>
      )}
    </div>
  );
}

/**
 * The settings dialog over the home: the tab menu at the left and the
 * place's content at the right; on narrow screens one column with the tab
 * list first.
 */
export function SettingsDialog({ screens = {}, pages, dialogs }: { screens?: SettingsScreens; pages?: SettingsPageScreens; dialogs?: SettingsDialogScreens }) {
  const open = useStore(settingsDialogStore, (s) => s.open);
  const route = useStore(settingsDialogStore, (s) => s.route);
  const onList = useStore(settingsDialogStore, (s) => s.onList);
  const navigate = useStore(settingsDialogStore, (s) => s.navigate);
  const shown = useTabConditions();
  const narrow = useIsNarrow();
  const place = useMemo(() => ({ route, navigate }), [route, navigate]);
  const close = () => settingsDialogStore.getState().close();
  const choose = (tab: SettingsRoute["tab"]) => navigate.show(tab);

  const content = <PlaceContent route={route} shown={shown(route.tab)} screens={screens} pages={pages} />;
  return (
    <OverlayDialog open={open} onOpenChange={(next) => !next && close()} label="Settings">
      <SettingsPlaceContext.Provider value={place}>
        {narrow ? (
          <div className="flex h-full min-h-0 flex-col">
            <header className="flex h-14 shrink-0 items-center gap-2 border-b border-line px-2">
              {onList ? (
                <span className="size-9" />
              ) : (
                <PlainButton
                  aria-label="Back"
                  onClick={() => (route.trail.length > 0 ? navigate.back() : settingsDialogStore.getState().showList())}
                  className="flex size-9 items-center justify-center rounded-md text-fg-muted hover:bg-hover hover:text-fg"
                >
                  <Icon name="chevronLeft" size={18} />
                </PlainButton>
              )}
              <h1 className="min-w-0 flex-1 truncate text-center text-[15px] font-semibold">{onList ? "Settings" : tabLabel(route.tab)}</h1>
              <CloseButton size={28} onClick={close} />
            </header>
            {onList ? <TabMenu route={route} shown={shown} onChoose={choose} className="min-h-0 flex-1 overflow-y-auto p-2" /> : content}
          </div>
        ) : (
          <div className="relative flex h-full min-h-0">
            <aside className="flex w-[283px] shrink-0 flex-col gap-3 overflow-y-auto border-r border-line bg-canvas p-3">
              <h1 className="px-2.5 pt-2 text-[13px] font-semibold text-fg-muted">Settings</h1>
              <TabMenu route={route} shown={shown} onChoose={choose} />
            </aside>
            <div className="flex min-h-0 min-w-0 flex-1 flex-col">{content}</div>
            <CloseButton size={28} onClick={close} className="absolute top-3 right-3 z-20" />
          </div>
        )}
        <RouteDialogs route={route} navigate={navigate} dialogs={dialogs} />
      </SettingsPlaceContext.Provider>
    </OverlayDialog>
  );
}
