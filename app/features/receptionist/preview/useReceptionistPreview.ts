// The preview panel's state over the page's call engine.
import { useCallback, useEffect, useRef, useState } from "react";
import { audioDevices, callTones, classifyMicError, micUnavailable, openPageMic, openVoicePipeline, useCall, useHomeCalling, type CallError } from "../../calls";
import { createPreviewSession, type Opening, type SessionState } from "./previewSession";

export type PreviewPhase = "ready" | "connecting" | "live" | "failed" | "ended";

export interface PreviewInputs {
  numberId: string;
  lineName: string;
  /** The form's draft as it stands now (unsaved changes included). */
  draft(): unknown;
}

export function useReceptionistPreview({ numberId, lineName, draft }: PreviewInputs) {
  const calling = useHomeCalling();
  const call = useCall(calling.client);
  const controller = calling.client.controller;
  const [state, setState] = useState<SessionState>({ started: false, opening: "direct", transcript: [], voice: null, error: null });
  const [open, setOpen] = useState(false);
  const [duration, setDuration] = useState("00:00");
  // Made once for the panel; it listens to the call socket only while mounted.
  const [session] = useState(() =>
      createPreviewSession(
        {
          subscribe: (listener) => controller.ws.subscribe(listener as never),
          sendFrame: (audio) => controller.ws.sendVolatile({ type: "receptionist_preview_audio", audio }),
          startPreview: (args) => controller.startReceptionistPreview(args),
          endCall: () => controller.endCall(),
          openPipeline: (sampleRate, onFrame) => openVoicePipeline({ sampleRate, onFrame, openMic: openPageMic, speakerId: audioDevices().getPrefs().speakerId }),
          registerActive: (p) => audioDevices().registerActive(p),
          clearActive: (p) => audioDevices().clearActive(p),
          micError: (failure) => classifyMicError(failure) ?? micUnavailable(),
        },
        setState,
      ),
  );
  useEffect(() => {
    return session.attach();
  }, [session]);

  const phase: PreviewPhase = !state.started
    ? "ready"
    : state.error || call.callState === "error"
      ? "failed"
      : call.callState === "connected"
        ? "live"
        : call.awaitingMic || call.callState === "connecting" || call.callState === "ringing"
          ? "connecting"
          : "ended";
  const error: CallError | null = state.error ?? (state.started ? call.error : null);

  // Whenever the call stops being active, nothing of the preview's audio stays open.
  const wasActive = useRef(false);
  useEffect(() => {
    if (wasActive.current && !call.isActive) session.callStopped();
    wasActive.current = call.isActive;
  }, [call.isActive, session]);

  useEffect(() => {
    if (phase === "live") setDuration(call.callDuration);
  }, [phase, call.callDuration]);

  // Leaving the page while the preview connects or runs ends it.
  const phaseRef = useRef(phase);
  phaseRef.current = phase;
  useEffect(
    () => () => {
      if (phaseRef.current === "connecting" || phaseRef.current === "live") session.end();
      session.dispose();
    },
    [session],
  );

  const start = useCallback(
    (opening: Opening) => {
      setDuration("00:00");
      void session.start(opening, { phoneNumberId: numberId, draft: draft(), lineName });
    },
    [session, numberId, draft, lineName],
  );

  return {
    phase,
    open,
    state,
    error,
    duration,
    busy: call.isActive && !state.started,
    expand: () => {
      // Inside the click, so the tones may play later.
      callTones().preload();
      setOpen(true);
    },
    start,
    callAgain: () => start(state.opening),
    end: () => session.end(),
    tryAgain: () => {
      session.reset();
      if (call.callState === "error") controller.clearError();
    },
    close: () => {
      if (phase === "connecting" || phase === "live") session.end();
      session.reset();
      if (call.callState === "error") controller.clearError();
      setOpen(false);
    },
  };
}

export type ReceptionistPreview = ReturnType<typeof useReceptionistPreview>;
