// Where location cards get their map picture and link. The key is a setting
// of the build and empty unless given: without it the card shows only the pin.
import type { MapSettings } from "./whatsapp";

export function mapSettings(): MapSettings {
  const env = (import.meta as { env?: Record<string, string | undefined> }).env ?? {};
  return {
    key: env.VITE_STATIC_MAP_KEY ?? "",
    staticMapUrl: env.VITE_STATIC_MAP_URL || "https://maps.googleapis.com/maps/api/staticmap",
    mapsPageUrl: env.VITE_MAPS_PAGE_URL || "https://maps.google.com/maps",
  };
}
