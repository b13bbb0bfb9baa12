// The devices that ring: one per client type of the unexpired sessions
// (scripts never ring), each ringing unless its type is in the profile's
// disabled list.
import { joinLabels } from "./deviceLabel";
import type { SessionEntry } from "./sessions";

export interface RingDevice {
  clientType: string;
  label: string;
  current: boolean;
}

/** `sessions` are the unexpired ones; the current session's device replaces an earlier one of its type. */
export function ringDevices(sessions: readonly SessionEntry[], currentId: string | null): RingDevice[] {
  const byType = new Map<string, RingDevice>();
  for (const s of sessions) {
    if (s.clientType === "script") continue;
    const current = s.id === currentId;
    if (!byType.has(s.clientType) || current) byType.set(s.clientType, { clientType: s.clientType, label: s.label, current });
  }
  return [...byType.values()];
}

export function ringsOn(device: RingDevice, disabled: readonly string[]): boolean {
  return !disabled.includes(device.clientType);
}

/** The disabled list after switching one type on or off. */
export function switchedList(disabled: readonly string[], clientType: string, on: boolean): string[] {
  const rest = disabled.filter((t) => t !== clientType);
  return on ? rest : [...rest, clientType];
}

export function ringSummary(devices: readonly RingDevice[], disabled: readonly string[]): { title: string; description: string } {
  const ringing = devices.filter((d) => ringsOn(d, disabled));
  if (ringing.length === 0) return { title: "Nothing rings: all your devices are off", description: "Turn on at least one to be rung." };
  return {
    title: `Ringing on ${ringing.length} ${ringing.length === 1 ? "device" : "devices"}`,
    description: joinLabels(ringing.map((d) => d.label)),
  };
}

/** The disabled list a profile reply holds; empty when absent or not a list of names. */
export function disabledTypesOf(profile: unknown): string[] {
  const list = typeof profile === "object" && profile !== null ? (profile as Record<string, unknown>).ring_disabled_client_types : undefined;
  return Array.isArray(list) ? list.filter((t): t is string => typeof t === "string") : [];
}
