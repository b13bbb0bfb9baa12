// The pages' media leg: a browser peer connection whose far end plays
// through a hidden audio element, on the chosen speaker when there is one.
import { logger } from "../../../lib/log";
import type { CallLeg, LegHandlers } from "../engine/types";
import { createPeerConnectionLeg } from "./peerConnection";

const log = logger.child({ module: "WebCallLeg" });

export interface WebLegOptions {
  openMic(constraints?: MediaTrackConstraints): Promise<MediaStream>;
  /** The speaker the audio preferences name, if any. */
  preferredSpeaker?(): string | null | undefined;
  /** The page's audio manager: told while this leg's microphone is in use. */
  devices?: {
    registerActive(hooks: DeviceHooks): void;
    clearActive(hooks: DeviceHooks): void;
  };
}

interface DeviceHooks {
  applyInputConstraints(constraints: MediaTrackConstraints): Promise<void>;
  setOutputDevice(speakerId: string): Promise<void>;
  getLocalStream(): MediaStream | null;
}

type SinkElement = HTMLAudioElement & { setSinkId?: (id: string) => Promise<void> };

export interface WebCallLeg extends CallLeg {
  applyInputConstraints(constraints: MediaTrackConstraints): Promise<void>;
  setOutputDevice(speakerId: string): Promise<void>;
}

export function createWebCallLeg(handlers: LegHandlers, callId: string, options: WebLegOptions): WebCallLeg {
  let element: SinkElement | null = null;
  let hooks: DeviceHooks | null = null;
  let closed = false;

  const route = async (speakerId: string) => {
    if (!element || typeof element.setSinkId !== "function") return;
    try {
      await element.setSinkId(speakerId);
    } catch (error) {
      log.error({ err: error }, "Error setting audio output device");
    }
  };

  const play = (stream: MediaStream) => {
    if (!element) {
      element = document.createElement("audio") as SinkElement;
      element.autoplay = true;
      element.style.display = "none";
      element.dataset.callAudio = callId;
      document.body.appendChild(element);
      const speaker = options.preferredSpeaker?.();
      if (speaker) void route(speaker);
    }
    element.srcObject = stream;
    // Autoplay may be refused until the user has interacted; the answer tap counts.
    void element.play?.()?.catch(() => undefined);
  };

  const leg = createPeerConnectionLeg(handlers, callId, {
    createConnection: (iceServers) => new RTCPeerConnection({ iceServers }),
    createIceCandidate: (init) => new RTCIceCandidate(init),
    createSessionDescription: (type, sdp) => ({ type, sdp }),
    getUserMedia: async () => {
      const stream = await options.openMic();
      // A leg closed while the microphone opened is no call of the audio
      // manager's: its keeper stops this stream.
      if (options.devices && !hooks && !closed) {
        hooks = {
          applyInputConstraints: (constraints) => webLeg.applyInputConstraints(constraints),
          setOutputDevice: (speakerId) => route(speakerId),
          getLocalStream: () => leg.getLocalStream() ?? stream,
        };
        options.devices.registerActive(hooks);
      }
      return stream;
    },
    streamOfTrack: (track) => new MediaStream([track]),
    onRemoteStream: play,
    onClose: () => {
      closed = true;
      if (hooks) options.devices?.clearActive(hooks);
      hooks = null;
      if (!element) return;
      element.srcObject = null;
      element.remove();
      element = null;
    },
  });

  const webLeg: WebCallLeg = Object.assign(leg, {
    async applyInputConstraints(constraints: MediaTrackConstraints) {
      const stream = await options.openMic(constraints);
      await leg.replaceLocalAudio(stream);
    },
    setOutputDevice: route,
  });
  return webLeg;
}
