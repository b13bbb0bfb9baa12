import { useStore } from "zustand";
import { useFlag } from "../../../lib/flags";
import { CloseButton } from "../../../ui/foundations/buttons";
import { Icon } from "../../../ui/icons/Icon";
import { useIsNarrow } from "../../../ui/foundations/useIsNarrow";
import { APP_PAGES } from "../../../lib/apps";
import { getAppBannerPlatform } from "./getAppRule";
import { getAppBannerStore } from "./getAppStore";

const NAMES = { iphone: "Quillmere for iPhone", android: "Quillmere for Android" } as const;

interface GetAppBannerProps {
  /** The clock the week since a dismissal is measured on. */
  now?: () => number;
  userAgent?: string;
}

/** A strip offering the phone app to someone using the pages in a phone's browser. */
export function GetAppBanner({ now = Date.now, userAgent = typeof navigator === "undefined" ? "" : navigator.userAgent }: GetAppBannerProps) {
  const flagOn = useFlag("enable_get_app_banner_web");
  const narrow = useIsNarrow();
  const dismissedAt = useStore(getAppBannerStore, (s) => s.at);
  const platform = getAppBannerPlatform({ flagOn, narrow, userAgent, dismissedAt, now: now() });
  if (!platform) return null;
  return (
    <div role="region" aria-label="Get the app" data-banner="get-app" className="flex items-center gap-3 border-b border-line bg-surface px-3 py-2 text-fg">
      <CloseButton size={24} label="Dismiss" onClick={() => getAppBannerStore.getState().dismiss(now())} />
      <span aria-hidden="true" data-app-icon="" className="inline-flex size-9 shrink-0 items-center justify-center rounded-lg bg-accent text-accent-fg">
        <Icon name="phone" size={20} />
      </span>
      <div className="min-w-0 flex-1">
        <p className="truncate text-[13px] leading-[18px] font-semibold">{NAMES[platform]}</p>
        <p className="truncate text-[12px] leading-[16px] text-fg-muted">Calls ring even with the browser closed</p>
      </div>
      <a
        href={APP_PAGES[platform]}
        target="_blank"
        rel="noopener noreferrer"
        className="inline-flex h-7 shrink-0 items-center rounded-full bg-accent px-4 text-[13px] font-semibold text-accent-fg hover:brightness-110"
      >
        Get
      </a>
    </div>
  );
}
