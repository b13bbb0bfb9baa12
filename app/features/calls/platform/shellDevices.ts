// The desktop shell's microphones and speakers (its sound server's sources
// and sinks) as the page knows them: asked for with "call_devices", kept up
// to date by the shell's "call-devices" event. Their names are always known,
// and the shell's call legs route the speaker themselves.
import { logger } from "../../../lib/log";
import type { DeviceSource, DeviceSnapshot } from "../audio/deviceSource";
import type { DeviceEntry } from "../audio/deviceList";
import { CALL_DEVICES_EVENT, type ShellAudioDevice, type ShellCallBridge } from "./shellBridge";

const log = logger.child({ module: "shellDevices" });

export interface ShellDevices extends DeviceSource {
  /** The last list the shell gave. */
  current(): ShellAudioDevice[];
  /** Asks the shell for its list now. */
  refresh(): Promise<ShellAudioDevice[]>;
  /** Whether the shell lists this device (a device chosen elsewhere, or unplugged since, is not). */
  isListed(kind: ShellAudioDevice["kind"], id: string | null | undefined): boolean;
}

function isDevice(value: unknown): value is ShellAudioDevice {
  const d = value as ShellAudioDevice | null;
  return (
    !!d &&
    typeof d.deviceId === "string" &&
    d.deviceId !== "" &&
    typeof d.label === "string" &&
    (d.kind === "audioinput" || d.kind === "audiooutput")
  );
}

/** Only well-formed entries of a list the shell sent; anything else is no list. */
function readList(value: unknown): ShellAudioDevice[] {
  return Array.isArray(value) ? value.filter(isDevice) : [];
}

/** One kind's entries, the system's default first (what the menus select when nothing else is chosen). */
function entriesOf(devices: readonly ShellAudioDevice[], kind: ShellAudioDevice["kind"]): DeviceEntry[] {
  const fallback = kind === "audioinput" ? "Microphone" : "Speaker";
  const ofKind = devices.filter((d) => d.kind === kind);
  const ordered = [...ofKind.filter((d) => d.isDefault), ...ofKind.filter((d) => !d.isDefault)];
  return ordered.map((d, i) => ({ id: d.deviceId, name: d.label || `${fallback} ${i + 1}` }));
}

export function snapshotOfShell(devices: readonly ShellAudioDevice[]): DeviceSnapshot {
  return { mics: entriesOf(devices, "audioinput"), speakers: entriesOf(devices, "audiooutput"), listed: true };
}

export function createShellDevices(bridge: ShellCallBridge): ShellDevices {
  let devices: ShellAudioDevice[] = [];
  const listeners = new Set<(snapshot: DeviceSnapshot) => void>();
  const take = (list: unknown) => {
    devices = readList(list);
    return devices;
  };
  bridge.listen<{ devices?: unknown }>(CALL_DEVICES_EVENT, (payload) => {
    take(payload?.devices);
    log.info({ mics: devices.filter((d) => d.kind === "audioinput").length, speakers: devices.filter((d) => d.kind === "audiooutput").length }, "The shell's devices changed");
    const snapshot = snapshotOfShell(devices);
    for (const listener of listeners) listener(snapshot);
  });
  const refresh = async () => take(await bridge.invoke<unknown>("call_devices"));
  return {
    current: () => devices,
    refresh,
    isListed: (kind, id) => !!id && devices.some((d) => d.kind === kind && d.deviceId === id),
    list: async () => snapshotOfShell(await refresh()),
    subscribe(listener) {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
    // The shell's names are never hidden.
    revealNames: () => Promise.resolve(null),
    supportsSpeaker: () => true,
  };
}
