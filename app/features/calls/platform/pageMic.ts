// The page's microphone as a screen outside the call window uses it: the
// permission check and request (inside the shell that carries the calls, the
// shell's own microphones), and a stream with given constraints (the chosen
// microphone first when none are given).
import { audioDevices } from "../audio/audioDevices";
import type { CallPlatform } from "../engine/types";
import { usesShellLegs } from "./legChoice";
import { micPermission, openMic, requestMic } from "./micCheck";
import { pageShellDevices } from "./pageDevices";
import { shellMic } from "./shellMic";

const browserMic: CallPlatform["mic"] = { permission: micPermission, request: () => requestMic(() => audioDevices().openMic()) };
let shellPageMic: CallPlatform["mic"] | null = null;
const chosen = () => (usesShellLegs() ? (shellPageMic ??= shellMic(pageShellDevices())) : browserMic);

export const pageMic: CallPlatform["mic"] = { permission: () => chosen().permission(), request: () => chosen().request() };
export const openPageMic = (constraints?: MediaTrackConstraints): Promise<MediaStream> => (constraints ? openMic(constraints) : audioDevices().openMic());
