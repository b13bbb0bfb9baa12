// The far end of a stand-in call: a real WebRTC peer that answers the
// page's offer, sends a 440 Hz tone and measures the audio it receives. It
// uses loopback candidates only, so no test traffic leaves the machine.
import wrtc from "@roamhq/wrtc";

const { RTCPeerConnection, MediaStream, nonstandard } = wrtc;
const { RTCAudioSource, RTCAudioSink } = nonstandard;

export const TONE_HZ = 440;
const SAMPLE_RATE = 48_000;
const FRAME_MS = 10;
const FRAME_SAMPLES = (SAMPLE_RATE * FRAME_MS) / 1000;
const AMPLITUDE = 0.3;
const SILENCE_RMS = 0.01;

/**
 * Whether a candidate line names a loopback address, or one of the veth pair
 * a test namespace makes for the shell's native leg (10.77.0.0/24, which
 * gathers no loopback candidates): traffic that never leaves the namespace.
 */
export function isLoopbackCandidate(line) {
  const parts = String(line ?? "").split(" ");
  // candidate:<foundation> <component> <transport> <priority> <address> <port> typ <type> ...
  const address = parts[4];
  return address === "127.0.0.1" || address === "::1" || /^10\.77\.0\.\d+$/.test(address ?? "");
}

/** Marks every stream id of a description as "-" (a track without a stream). */
export function withoutStreams(sdp) {
  return sdp.replace(/^a=msid:\S+ /gm, "a=msid:- ").replace(/^(a=ssrc:\d+ msid:)\S+ /gm, "$1- ");
}

function rmsOf(samples) {
  if (!samples || samples.length === 0) return 0;
  let sum = 0;
  for (let i = 0; i < samples.length; i++) {
    const v = samples[i] / 32768;
    sum += v * v;
  }
  return Math.sqrt(sum / samples.length);
}

/**
 * Makes the peer for one call. `onCandidate` gets each local candidate as the
 * JSON text the pages expect; `onConnected` runs once ICE is up.
 */
export function createTonePeer({ onCandidate, onConnected, streamless = false, now = () => Date.now() }) {
  const pc = new RTCPeerConnection({ iceServers: [] });
  const source = new RTCAudioSource();
  const track = source.createTrack();
  pc.addTrack(track, new MediaStream([track]));
  const stats = {
    framesReceived: 0,
    nonSilentFrames: 0,
    maxRms: 0,
    firstFrameAt: null,
    firstNonSilentAt: null,
    toneFramesSent: 0,
    iceState: "new",
    closed: false,
    /** Runs of at least 3 silent frames after the first frame with sound, the latest 100: when each began and how many frames it lasted. */
    silentRuns: [],
  };
  let silentRun = null;
  const pending = [];
  let remoteSet = false;
  let sink = null;
  let connected = false;

  // The tone, 10 ms at a time, caught up from the clock so a slow timer does not thin it.
  let phase = 0;
  let sentUntil = now();
  const samples = new Int16Array(FRAME_SAMPLES);
  const timer = setInterval(() => {
    const target = now();
    while (sentUntil + FRAME_MS <= target) {
      for (let i = 0; i < FRAME_SAMPLES; i++) {
        samples[i] = Math.round(Math.sin(phase) * AMPLITUDE * 32767);
        phase += (2 * Math.PI * TONE_HZ) / SAMPLE_RATE;
      }
      phase %= 2 * Math.PI;
      source.onData({ samples, sampleRate: SAMPLE_RATE, bitsPerSample: 16, channelCount: 1, numberOfFrames: FRAME_SAMPLES });
      stats.toneFramesSent += 1;
      sentUntil += FRAME_MS;
    }
  }, FRAME_MS);

  pc.onicecandidate = ({ candidate }) => {
    if (!candidate || !isLoopbackCandidate(candidate.candidate)) return;
    onCandidate?.(JSON.stringify({ candidate: candidate.candidate, sdpMid: candidate.sdpMid, sdpMLineIndex: candidate.sdpMLineIndex }));
  };
  pc.oniceconnectionstatechange = () => {
    stats.iceState = pc.iceConnectionState;
    if (!connected && (pc.iceConnectionState === "connected" || pc.iceConnectionState === "completed")) {
      connected = true;
      onConnected?.();
    }
  };
  pc.ontrack = ({ track: remote }) => {
    if (remote.kind !== "audio" || sink) return;
    sink = new RTCAudioSink(remote);
    sink.ondata = (data) => {
      const rms = rmsOf(data.samples);
      stats.framesReceived += 1;
      stats.firstFrameAt ??= now();
      if (rms > stats.maxRms) stats.maxRms = rms;
      if (rms > SILENCE_RMS) {
        stats.nonSilentFrames += 1;
        stats.firstNonSilentAt ??= now();
        silentRun = null;
      } else if (stats.firstNonSilentAt !== null) {
        if (!silentRun) silentRun = { at: now(), frames: 0 };
        silentRun.frames += 1;
        if (silentRun.frames === 3) {
          stats.silentRuns.push(silentRun);
          if (stats.silentRuns.length > 100) stats.silentRuns.shift();
        }
      }
    };
  };

  const addNow = async (text) => {
    try {
      const init = JSON.parse(text);
      if (!isLoopbackCandidate(init.candidate)) return;
      await pc.addIceCandidate(init);
    } catch {
      // a candidate this peer cannot use is skipped, as a browser would
    }
  };

  return {
    stats,
    /** Answers the page's offer; the answer names no stream when `streamless`. */
    async answer(offerSdp) {
      await pc.setRemoteDescription({ type: "offer", sdp: offerSdp });
      const answer = await pc.createAnswer();
      await pc.setLocalDescription(answer);
      remoteSet = true;
      for (const text of pending.splice(0)) await addNow(text);
      return streamless ? withoutStreams(answer.sdp) : answer.sdp;
    },
    async addCandidate(text) {
      if (!remoteSet) pending.push(text);
      else await addNow(text);
    },
    /** Frames counted from now on start at zero (what arrived before Accept stays apart). */
    resetReceived() {
      Object.assign(stats, { framesReceived: 0, nonSilentFrames: 0, maxRms: 0, firstFrameAt: null, firstNonSilentAt: null, silentRuns: [] });
      silentRun = null;
    },
    close() {
      if (stats.closed) return;
      stats.closed = true;
      clearInterval(timer);
      sink?.stop();
      track.stop();
      pc.close();
    },
  };
}
