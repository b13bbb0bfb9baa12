// The device-list hook: what the device menu and the audio settings show.
import { useCallback, useEffect, useMemo, useState, useSyncExternalStore } from "react";
import { pageDeviceSource } from "../platform/pageDevices";
import { audioDevices, type AudioDevices } from "./audioDevices";
import type { AudioPrefs, ProcessingPrefs } from "./audioPrefs";
import type { DeviceEntry } from "./deviceList";
import { asDeviceSource, EMPTY_DEVICES, type DeviceSnapshot, type DeviceSource, type MediaDevicesLike } from "./deviceSource";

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

/**
 * The devices come from `given`: the page's own source by default (the
 * browser's media devices, or the desktop shell's list where the shell
 * carries the calls). Browser media devices given directly are wrapped as a
 * source.
 */
export function useAudioDevices(manager: AudioDevices = audioDevices(), given: DeviceSource | MediaDevicesLike | null = pageDeviceSource()): AudioDeviceList {
  const source = useMemo(() => asDeviceSource(given), [given]);
  const [devices, setDevices] = useState<DeviceSnapshot>(EMPTY_DEVICES);
  const prefs = useSyncExternalStore(
    (listener) => manager.subscribe(listener),
    () => manager.getPrefs(),
    () => manager.getPrefs(),
  );

  const list = useCallback(async () => {
    if (!source) return;
    try {
      setDevices(await source.list());
    } catch {
      // no list: the menus show none
    }
  }, [source]);

  useEffect(() => {
    void list();
    if (!source) return;
    return source.subscribe(setDevices);
  }, [source, list]);

  const { listed } = devices;
  const revealNames = useCallback(async () => {
    if (listed || !source) return;
    const revealed = await source.revealNames();
    if (revealed) setDevices(revealed);
  }, [listed, source]);

  return {
    mics: devices.mics,
    speakers: devices.speakers,
    listed,
    revealNames,
    prefs,
    supportsSpeaker: source?.supportsSpeaker?.() ?? manager.supportsSinkSelection(),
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
