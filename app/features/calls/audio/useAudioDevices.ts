// The device-list hook: what the device menu and the audio settings show.
import { useCallback, useEffect, useState, useSyncExternalStore } from "react";
import { audioDevices, type AudioDevices } from "./audioDevices";
import type { AudioPrefs, ProcessingPrefs } from "./audioPrefs";
import { deviceEntries, namesListed, type DeviceEntry } from "./deviceList";

export interface AudioDeviceList {
  mics: DeviceEntry[];
  speakers: DeviceEntry[];
  listed: boolean;
  revealNames(): Promise<void>;
  prefs: AudioPrefs;
  supportsSpeaker: boolean;
  setMic(id: string | null): void;
  setSpeaker(id: string | null): void;
  setProcessing(flags: Partial<ProcessingPrefs>): void;
  setRingSound(on: boolean): void;
}

type MediaDevicesLike = Pick<MediaDevices, "enumerateDevices" | "getUserMedia" | "addEventListener" | "removeEventListener">;

const browserMediaDevices = (): MediaDevicesLike | null =>
  typeof navigator !== "undefined" && navigator.mediaDevices ? navigator.mediaDevices : null;

export function useAudioDevices(manager: AudioDevices = audioDevices(), media: MediaDevicesLike | null = browserMediaDevices()): AudioDeviceList {
  const [devices, setDevices] = useState<MediaDeviceInfo[]>([]);
  const prefs = useSyncExternalStore(
    (listener) => manager.subscribe(listener),
    () => manager.getPrefs(),
    () => manager.getPrefs(),
  );

  const list = useCallback(async () => {
    if (!media) return;
    try {
      setDevices(await media.enumerateDevices());
    } catch {
      // no list: the menus show none
    }
  }, [media]);

  useEffect(() => {
    void list();
    if (!media) return;
    const onChange = () => void list();
    media.addEventListener("devicechange", onChange);
    return () => media.removeEventListener("devicechange", onChange);
  }, [media, list]);

  const listed = namesListed(devices);
  const revealNames = useCallback(async () => {
    if (listed || !media) return;
    try {
      const stream = await media.getUserMedia({ audio: true, video: false });
      await list();
      for (const track of stream.getTracks()) track.stop();
    } catch {
      // names stay hidden
    }
  }, [listed, media, list]);

  return {
    mics: deviceEntries(devices, "audioinput"),
    speakers: deviceEntries(devices, "audiooutput"),
    listed,
    revealNames,
    prefs,
    supportsSpeaker: manager.supportsSinkSelection(),
    setMic: (id) => manager.setMic(id),
    setSpeaker: (id) => manager.setSpeaker(id),
    setProcessing: (flags) => manager.setProcessing(flags),
    setRingSound: (on) => manager.setRingSound(on),
  };
}

/** The active call's live input level while mounted. */
export function useInputLevel(manager: AudioDevices = audioDevices(), enabled = true): number {
  const [level, setLevel] = useState(0);
  useEffect(() => {
    if (!enabled) return;
    return manager.observeLevel(setLevel);
  }, [manager, enabled]);
  return level;
}
