// The page-wide call audio the dialer provider owns: the autoplay unlock,
// the inbound ring tone, opening the window for a ring, ringback and the
// end tones, and preloading the call sounds whenever the window opens.
import { useCallback, useEffect, useRef, useState, useSyncExternalStore } from "react";
import {
  audioDevices,
  callTones,
  createInboundRingTone,
  endToneFor,
  installPageAutoplayUnlock,
  pageRingtone,
  ringbackWanted,
} from "../../calls/audio";
import type { CallKind, CallState } from "../../calls";
import { ringTonesQuery } from "../../../lib/db/tables/ringTones";

export interface CallAudioInputs {
  call: { inboundRings: readonly unknown[]; isActive: boolean; answered: boolean; callKind: CallKind; callState: CallState; endCause: string | null };
  isOpen: boolean;
  open(): void;
  close(): void;
}

export function useCallAudio({ call, isOpen, open, close }: CallAudioInputs) {
  const manager = audioDevices();
  const prefs = useSyncExternalStore(
    (l) => manager.subscribe(l),
    () => manager.getPrefs(),
    () => manager.getPrefs(),
  );
  const [ringTone] = useState(() => createInboundRingTone(pageRingtone(() => manager.getPrefs().speakerId)));

  useEffect(() => {
    installPageAutoplayUnlock(() => pageRingtone().element());
  }, []);

  const ringing = call.inboundRings.length > 0 && !call.isActive;
  useEffect(() => {
    ringTone.update({ ringing, soundOn: prefs.ringSound });
  }, [ringTone, ringing, prefs.ringSound]);
  const silenceRing = useCallback(() => ringTone.silence(), [ringTone]);
  useEffect(() => {
    const subscription = ringTonesQuery()
      .observe()
      .subscribe(() => ringTone.tonesChanged());
    return () => subscription.unsubscribe();
  }, [ringTone]);

  // A ring opens the window; when it ends without a call, the window closes again if the ring opened it.
  const openedByRing = useRef(false);
  const wasOpen = useRef(isOpen);
  wasOpen.current = isOpen;
  const hasRings = call.inboundRings.length > 0;
  useEffect(() => {
    if (hasRings && !call.isActive) {
      if (!wasOpen.current) {
        openedByRing.current = true;
        open();
      }
    } else if (!hasRings && !call.isActive && openedByRing.current) {
      openedByRing.current = false;
      close();
    } else if (call.isActive) {
      openedByRing.current = false;
    }
    // Only the start and end of ringing count, not every change of the window.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [hasRings, call.isActive]);

  // After the window has painted: making the sounds takes a few tens of milliseconds the first time.
  useEffect(() => {
    if (!isOpen) return;
    const id = setTimeout(() => callTones().preload(), 50);
    return () => clearTimeout(id);
  }, [isOpen]);

  const wantRingback = ringbackWanted(call);
  useEffect(() => {
    if (!wantRingback) return;
    return callTones().startRingback();
  }, [wantRingback]);

  const previous = useRef<CallState>(call.callState);
  useEffect(() => {
    const action = endToneFor(previous.current, call.callState, call.endCause);
    previous.current = call.callState;
    if (action === "stop") callTones().stopEndTones();
    else if (action) callTones().play(action);
  }, [call.callState, call.endCause]);

  return { silenceRing, ringing };
}
