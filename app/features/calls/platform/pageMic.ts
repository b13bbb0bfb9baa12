// The page's microphone as a screen outside the call window uses it: the
// permission check and request, and a stream with given constraints (the
// chosen microphone first when none are given).
import { audioDevices } from "../audio/audioDevices";
import type { CallPlatform } from "../engine/types";
import { micPermission, openMic, requestMic } from "./micCheck";

export const pageMic: CallPlatform["mic"] = { permission: micPermission, request: () => requestMic(() => audioDevices().openMic()) };

export const openPageMic = (constraints?: MediaTrackConstraints): Promise<MediaStream> => (constraints ? openMic(constraints) : audioDevices().openMic());
