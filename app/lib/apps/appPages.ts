// The app-store pages behind the banner's "Get", set when the pages are built
// (VITE_IPHONE_APP_URL, VITE_ANDROID_APP_URL). Only https addresses are used.
import type { PhonePlatform } from "./platform";

const DEFAULT_PAGES: Record<PhonePlatform, string> = {
  iphone: "https://quillmere.com/get-app/iphone",
  android: "https://quillmere.com/get-app/android",
};

function httpsOr(value: string | undefined, fallback: string): string {
  const text = (value ?? "").trim();
  if (!text) return fallback;
  try {
    return new URL(text).protocol === "https:" ? text : fallback;
  } catch {
    return fallback;
  }
}

export const APP_PAGES: Record<PhonePlatform, string> = {
  iphone: httpsOr(import.meta.env.VITE_IPHONE_APP_URL, DEFAULT_PAGES.iphone),
  android: httpsOr(import.meta.env.VITE_ANDROID_APP_URL, DEFAULT_PAGES.android),
};
