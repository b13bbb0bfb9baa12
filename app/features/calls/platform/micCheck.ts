// The microphone check run before every placement: open it, stop it at once,
// and explain a failure in the engine's microphone codes.
import { logger } from "../../../lib/log";
import { classifyMicError, micUnavailable } from "../engine/micErrors";
import type { CallError, MicPermission } from "../engine/types";

const log = logger.child({ module: "micPermission" });

export async function micPermission(): Promise<MicPermission> {
  try {
    const status = await navigator.permissions.query({ name: "microphone" as PermissionName });
    return status.state;
  } catch {
    return "unknown";
  }
}

export async function requestMic(openMic: () => Promise<MediaStream>): Promise<CallError | null> {
  try {
    const stream = await openMic();
    for (const track of stream.getTracks()) track.stop();
    return null;
  } catch (error) {
    const known = classifyMicError(error);
    const record = known ?? micUnavailable();
    // An unclassified failure keeps its cause in the log: the panel only says it could not start.
    log.info(known ? { micCode: record.code } : { micCode: record.code, err: error }, "Microphone not available");
    return record;
  }
}

/** Opens the microphone (echo cancelling, no video). */
export function openMic(constraints: MediaTrackConstraints = {}): Promise<MediaStream> {
  return navigator.mediaDevices.getUserMedia({ audio: { echoCancellation: true, noiseSuppression: true, ...constraints }, video: false });
}
