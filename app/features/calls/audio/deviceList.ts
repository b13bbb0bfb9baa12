// Device lists for menus and settings: microphones and speakers with names.
export interface DeviceEntry {
  id: string;
  name: string;
}

const HIDDEN_IDS = new Set(["default", "communications"]);

/** The devices of one kind, without the system's "default" and "communications" aliases. */
export function deviceEntries(devices: readonly MediaDeviceInfo[], kind: "audioinput" | "audiooutput"): DeviceEntry[] {
  const fallback = kind === "audioinput" ? "Microphone" : "Speaker";
  return devices
    .filter((d) => d.kind === kind && d.deviceId && !HIDDEN_IDS.has(d.deviceId))
    .map((d, i) => ({ id: d.deviceId, name: d.label || `${fallback} ${i + 1}` }));
}

/** Some microphone has a label: the browser lets the page see device names. */
export function namesListed(devices: readonly MediaDeviceInfo[]): boolean {
  return devices.some((d) => d.kind === "audioinput" && d.label !== "");
}

/** The selected entry: the stored id when it is listed, else the first listed one. */
export function selectedDevice(entries: readonly DeviceEntry[], stored: string | null): string | null {
  if (stored && entries.some((e) => e.id === stored)) return stored;
  return entries[0]?.id ?? null;
}

export const SYSTEM_DEFAULT = "system-default";

/**
 * The settings menu's choices: "System default" (stored as none), every
 * listed device, and a saved device that is not present as "Saved {kind}",
 * marked " (not connected)" once the names have been listed.
 */
export function settingsDeviceOptions(entries: readonly DeviceEntry[], stored: string | null, kind: "microphone" | "speaker", listed: boolean): DeviceEntry[] {
  const options: DeviceEntry[] = [{ id: SYSTEM_DEFAULT, name: "System default" }, ...entries];
  if (stored && !entries.some((e) => e.id === stored)) options.push({ id: stored, name: `Saved ${kind}${listed ? " (not connected)" : ""}` });
  return options;
}
