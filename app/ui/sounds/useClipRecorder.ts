import { useEffect, useMemo, useRef, useSyncExternalStore } from "react";
import { ClipRecorder, openMicrophoneCapture, type OpenCapture, type RecordedClip } from "../../lib/sounds";

/** A recorder for one dialog; the take of a 30-second stop goes to `onLimit`. */
export function useClipRecorder(onLimit: (clip: RecordedClip) => void, open: OpenCapture = openMicrophoneCapture) {
  const limit = useRef(onLimit);
  limit.current = onLimit;
  const recorder = useMemo(() => new ClipRecorder(open, (clip) => limit.current(clip)), [open]);
  const state = useSyncExternalStore(recorder.subscribe, recorder.getState, recorder.getState);
  useEffect(() => () => recorder.cancel(), [recorder]);
  return { recorder, state };
}
