// When the get-app banner shows: on a phone's narrow browser window, with the
// runtime flag on, and not dismissed within the last week.

export const GET_APP_DISMISS_MS = 604_800_000;

import { phonePlatform, type PhonePlatform } from "../../../lib/apps";

export { phonePlatform, type PhonePlatform };

export interface GetAppInputs {
  flagOn: boolean;
  narrow: boolean;
  userAgent: string;
  /** When the banner was last dismissed (ms), or null. */
  dismissedAt: number | null;
  now: number;
}

/** The phone to offer the app for, or null when the banner stays hidden. */
export function getAppBannerPlatform({ flagOn, narrow, userAgent, dismissedAt, now }: GetAppInputs): PhonePlatform | null {
  if (!flagOn || !narrow) return null;
  const platform = phonePlatform(userAgent);
  if (!platform) return null;
  if (dismissedAt !== null && now - dismissedAt < GET_APP_DISMISS_MS) return null;
  return platform;
}
