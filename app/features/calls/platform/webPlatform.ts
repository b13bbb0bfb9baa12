// The calling engine's platform in the pages: browser media legs, the
// microphone check and the rate-limit toast; audio routing and a system
// call UI do not exist here.
import { audioDevices } from "../audio/audioDevices";
import { createWebCallLeg } from "../leg/webCallLeg";
import type { CallPlatform } from "../engine/types";
import { hasPeerConnections } from "./legChoice";
import { micPermission, openMic, requestMic } from "./micCheck";

export const RATE_LIMITED_TEXT = "You're going a bit fast — give it a moment and try again.";

export { hasPeerConnections };

export function createWebPlatform(notify: (text: string) => void): CallPlatform {
  return {
    createCallLeg: (handlers, callId) =>
      createWebCallLeg(handlers, callId, {
        // Without constraints the chosen microphone is tried first; the manager's
        // input updates pass their own constraints.
        openMic: (constraints) => (constraints ? openMic(constraints) : audioDevices().openMic()),
        preferredSpeaker: () => audioDevices().getPrefs().speakerId,
        devices: audioDevices(),
      }),
    audio: { start: () => undefined, stop: () => undefined, setSpeaker: () => undefined, restartOutput: () => undefined },
    callUi: { startCall: () => null, reportConnected: () => undefined, endCall: () => undefined },
    mic: { permission: micPermission, request: () => requestMic(() => audioDevices().openMic()) },
    notifyRateLimited: () => notify(RATE_LIMITED_TEXT),
    canCall: hasPeerConnections,
  };
}
