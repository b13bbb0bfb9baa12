// Where the device menus and the audio settings get the system's microphones
// and speakers from: the browser's media devices, or another source (the
// desktop shell's own list) that offers the same few operations.
import { deviceEntries, namesListed, type DeviceEntry } from "./deviceList";

export interface DeviceSnapshot {
  mics: DeviceEntry[];
  speakers: DeviceEntry[];
  /** The names are visible (the browser hides them until the microphone was opened once). */
  listed: boolean;
}

export interface DeviceSource {
  /** The devices now; a failure shows no devices. */
  list(): Promise<DeviceSnapshot>;
  /** Called with the new list after every change of the system's devices; returns an unsubscribe function. */
  subscribe(listener: (snapshot: DeviceSnapshot) => void): () => void;
  /** Makes the names visible where they hide; the list taken then, or null when they stay hidden. */
  revealNames(): Promise<DeviceSnapshot | null>;
  /** Whether a speaker can be chosen; without an answer, the audio manager's own. */
  supportsSpeaker?(): boolean;
}

export type MediaDevicesLike = Pick<MediaDevices, "enumerateDevices" | "getUserMedia" | "addEventListener" | "removeEventListener">;

export const EMPTY_DEVICES: DeviceSnapshot = { mics: [], speakers: [], listed: false };

function snapshotOf(devices: readonly MediaDeviceInfo[]): DeviceSnapshot {
  return { mics: deviceEntries(devices, "audioinput"), speakers: deviceEntries(devices, "audiooutput"), listed: namesListed(devices) };
}

/** The browser's media devices: listed again on every "devicechange", names revealed by opening the microphone briefly. */
export function browserDeviceSource(media: MediaDevicesLike): DeviceSource {
  const list = async () => snapshotOf(await media.enumerateDevices());
  return {
    list,
    subscribe(listener) {
      const onChange = () =>
        void list().then(listener, () => undefined /* no list: the menus keep what they show */);
      media.addEventListener("devicechange", onChange);
      return () => media.removeEventListener("devicechange", onChange);
    },
    async revealNames() {
      try {
        const stream = await media.getUserMedia({ audio: true, video: false });
        try {
          return await list();
        } finally {
          for (const track of stream.getTracks()) track.stop();
        }
      } catch {
        return null;
      }
    },
  };
}

/** The given source, or the browser's media devices wrapped as one. */
export function asDeviceSource(given: DeviceSource | MediaDevicesLike | null): DeviceSource | null {
  if (!given) return null;
  return "enumerateDevices" in given ? browserDeviceSource(given) : given;
}
