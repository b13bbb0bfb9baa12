// The pages' calling engine: one call at a time, placed or answered, carried
// by its own call socket to the backend that acquired it, with its media leg
// negotiated over that socket. The store is what every calling screen reads.
import { logger } from "../../../lib/log";
import {
  browserTimers,
  serverNow as pageServerNow,
  type ClientMessage,
  type RealtimeMessage,
  type RealtimeTimers,
  type WebSocketConstructor,
} from "../../../lib/realtime";
import { defaultRealtimeUrl } from "../../../lib/realtime/serviceDefaults";
import { nextWholeSecond } from "../../../lib/time/followChanges";
import { iceServersFrom } from "../leg/iceServers";
import { LegController } from "../leg/legController";
import { PreparedRing, type ReleaseReason } from "../rings/preparedRing";
import { createRingPresenter, type RingPresenterOps } from "../rings/ringPresenter";
import { nodeSocketRefusal, nodeSocketUrl, sendToRingNode, type RingNodeEnv } from "../rings/ringNode";
import { acquireCall } from "./acquireCall";
import { backendErrorRecord, CALLS_UNSUPPORTED, CallRejectedError, failureRecord, refusalRecord } from "./callErrors";
import { newCallId } from "./callId";
import { CallSocket, SESSION_LOST, type CallSocketHandlers } from "./callSocket";
import { CallStore, INITIAL_SNAPSHOT, isActive, type CallSetup, type MessageListener } from "./callStore";
import { formatDuration } from "./duration";
import { classifyMicError, micUnavailable } from "./micErrors";
import type { CallError, CallKind, CallPlatform, EndCause, LegHandlers, LegSetup, TokenGetter } from "./types";

const log = logger.child({ module: "CallEngine" });

export const PLACING_DEADLINE_MS = 15_000;
export const ANSWERING_DEADLINE_MS = 30_000;
export const OLD_SOCKET_CLOSE_MS = 8_000;

const END_CAUSES: ReadonlySet<string> = new Set(["line_in_use", "busy", "declined", "unavailable", "invalid_number"]);

export interface CallingClientOptions {
  platform: CallPlatform;
  getToken: TokenGetter;
  timers?: RealtimeTimers;
  WebSocketImpl?: WebSocketConstructor;
  serverNow?: () => number | null;
  /** The service's own call endpoint; the page socket's "/ws" by default. */
  defaultSocketUrl?: () => string;
  fetch?: typeof fetch;
  /** The page whose end ("pagehide": a reload, a navigation, the sign-in page) hangs the call up. */
  pageEvents?: Pick<Window, "addEventListener"> | null;
}

export type Ending =
  | { kind: "hungUp" }
  | { kind: "server"; cause?: EndCause; transferred?: boolean }
  | { kind: "refused"; code: string; reason: string }
  | { kind: "failed"; error: CallError };

export interface CallController extends RingPresenterOps {
  startOutbound(): Promise<void>;
  startTeammate(target: { userId: string; displayName: string }): Promise<void>;
  startReceptionistPreview(args: { phoneNumberId: string; opening: unknown; draft: unknown; lineName: string }): Promise<void>;
  answerRing(ringId: string, socketUrl: string): Promise<void>;
  prepareRing(ringId: string, nodeUrl: string, legSetup: LegSetup): void;
  releaseRing(ringId: string, reason: ReleaseReason): boolean;
  endCall(): void;
  sendDtmf(digit: string): void;
  toggleSpeaker(): void;
  toggleMute(): void;
  setMuted(muted: boolean): void;
  /** Clears a blocking error and returns to idle. */
  clearError(): void;
  /** The user's own line of the call being placed or held, when the engine knows it. */
  ownLine(): string | null;
  ws: {
    subscribe(listener: MessageListener): () => void;
    send(message: ClientMessage): void;
    /** Live audio: sent only while connected, never kept for a resume. */
    sendVolatile(message: ClientMessage): void;
    getRunnerId(): string | null;
  };
}

export interface CallingClient {
  store: CallStore;
  controller: CallController;
}

const DTMF_DIGITS = /^[0-9*#]$/;

export function createCallingClient(options: CallingClientOptions): CallingClient {
  const { platform, getToken } = options;
  const timers = options.timers ?? browserTimers;
  const serverNow = options.serverNow ?? pageServerNow;
  const defaultUrl = options.defaultSocketUrl ?? defaultRealtimeUrl;
  const canCall = () => platform.canCall?.() ?? true;
  const env: RingNodeEnv = { timers, WebSocketImpl: options.WebSocketImpl, fetch: options.fetch };
  const store = new CallStore(newCallId(timers.now()));
  const conn = store.conn;
  let prepared: PreparedRing | null = null;
  let answeringPrepared: PreparedRing | null = null;
  let attempt = 0;

  const snapshot = () => store.get();
  const over = () => conn.over;

  // ---- the media leg ----

  const legHandlers: LegHandlers = {
    onIceCandidate: (candidate) => {
      const socket = conn.wsManager;
      if (!socket?.isConnected() || !conn.runnerId) return;
      try {
        socket.send({ type: "ice_candidate", candidate: JSON.stringify(candidate.toJSON()), runner_id: conn.runnerId });
      } catch (error) {
        log.error({ err: error }, "Failed to send ICE candidate");
      }
    },
    onRemoteStream: (stream) => {
      for (const track of stream.getAudioTracks()) track.enabled = true;
      store.update({ remoteStream: stream });
    },
    onOutputStalled: () => platform.audio.restartOutput(),
    onConnectionStateChange: (state) => {
      if (state === "failed" && !over()) fail({ code: "webrtc_failed", title: "Call Error", detail: "Call connection lost" });
    },
    onError: (error) => {
      if (!over()) fail(error);
    },
    // The mute state is the call's: whatever microphone the sender carries now follows it.
    onLocalStreamReplaced: (stream) => {
      if (!over()) publishLocalStream(stream);
    },
  };

  function publishLocalStream(stream: MediaStream): void {
    applyMute(stream, snapshot().isMuted);
    store.update({ localStream: stream });
  }

  function applyMute(stream: MediaStream | null | undefined, muted: boolean): void {
    for (const track of stream?.getAudioTracks() ?? []) track.enabled = !muted;
  }

  const legs = new LegController({
    createLeg: () => platform.createCallLeg(legHandlers, conn.callId),
    isOver: over,
    runnerId: () => conn.runnerId,
    isMuted: () => snapshot().isMuted,
    sendIfConnected: (message) => {
      const socket = conn.wsManager;
      if (!socket?.isConnected()) return false;
      socket.send(message);
      return true;
    },
    publishLocalStream,
    fail: (error) => fail(error),
  });

  // ---- the call socket ----

  const openSocket = (url: string) =>
    new CallSocket({
      connectionId: conn.callId,
      url,
      getToken,
      onRateLimited: (ms) => platform.notifyRateLimited(ms),
      timers,
      WebSocketImpl: options.WebSocketImpl,
    });

  const closeLater = (socket: CallSocket) => {
    try {
      socket.retarget({ onMessage: () => undefined });
    } catch {
      // not acquired: nothing reaches the call anyway
    }
    timers.setTimeout(() => socket.close(), OLD_SOCKET_CLOSE_MS);
  };

  const detachSocket = () => {
    const socket = conn.wsManager;
    conn.wsManager = null;
    if (socket) closeLater(socket);
  };

  const socketHandlers = (setup: CallSetup, attemptNumber: number): CallSocketHandlers => ({
    onMessage: (message) => {
      if (attemptNumber !== attempt || setup.cancelled) return;
      dispatch(message);
    },
    onAcquired: (socket, runnerId) => {
      if (setup.cancelled || attemptNumber !== attempt) {
        try {
          socket.send({ type: "end_call", runner_id: runnerId });
        } catch (error) {
          log.warn({ err: error }, "Could not end the call that was hung up during setup");
        }
        closeLater(socket);
        return;
      }
      conn.wsManager = socket;
      setRunnerId(runnerId);
    },
    onFatal: (error) => {
      if (attemptNumber === attempt) socketLost(error.code === SESSION_LOST.code);
    },
  });

  const setRunnerId = (id: string | null) => {
    conn.runnerId = id;
    legs.leg?.setRunnerId(id);
    store.update({ callLogId: id && snapshot().callKind !== "receptionist_preview" ? id : null });
  };

  // ---- attempts ----

  const canStart = () => conn.setup === null && !isActive(snapshot().callState);

  const resetForAttempt = (kind: CallKind) => {
    detachSocket();
    attempt += 1;
    conn.callId = newCallId(timers.now());
    // A preview carries its audio on the socket: no media leg is made for it.
    if (kind === "receptionist_preview") legs.close();
    else legs.setLeg();
    conn.runnerId = null;
    conn.ringAcquired = false;
    conn.answered = null;
    store.update({
      awaitingMic: false,
      callState: "connecting",
      error: null,
      wasTransferred: false,
      endCause: null,
      isMuted: false,
      isSpeakerOn: false,
      inboundRings: [],
      callKind: kind,
      callLogId: null,
    });
    platform.audio.start();
    platform.audio.setSpeaker(false);
  };

  const releasePrepared = (reason: ReleaseReason) => {
    const current = prepared;
    prepared = null;
    current?.release(reason);
  };

  async function place(kind: CallKind, errorCode: string, request: () => ClientMessage): Promise<void> {
    if (!canStart()) return;
    const setup: CallSetup = { kind: "place", cancelled: false };
    conn.setup = setup;
    conn.over = false;
    store.update({ awaitingMic: true, callState: "idle", error: null });
    if (!canCall()) {
      conn.setup = null;
      conn.over = true;
      store.update({ awaitingMic: false, error: { ...CALLS_UNSUPPORTED }, callState: "error" });
      return;
    }
    const { to, from } = conn;
    let micError: CallError | null | undefined;
    try {
      micError = await platform.mic.request();
    } catch (error) {
      log.warn({ err: error }, "Could not settle the microphone");
      micError = classifyMicError(error) ?? micUnavailable();
    }
    conn.to = to;
    conn.from = from;
    if (setup.cancelled) {
      store.update({ awaitingMic: false });
      return;
    }
    if (micError) {
      conn.setup = null;
      conn.over = true;
      store.update({ awaitingMic: false, error: micError, callState: "error" });
      return;
    }
    releasePrepared("superseded");
    resetForAttempt(kind);
    try {
      await acquireCall({
        deadlineMs: PLACING_DEADLINE_MS,
        request,
        handlers: socketHandlers(setup, attempt),
        getToken,
        defaultUrl,
        openSocket,
        timers,
      });
      if (setup.cancelled) return;
      conn.setup = null;
      if (!conn.callUiId) conn.callUiId = platform.callUi.startCall(conn.to?.e164Number ?? "", conn.to?.displayName ?? "");
    } catch (error) {
      if (setup.cancelled) return;
      if (error instanceof CallRejectedError) {
        log.info({ refusal: error.code }, "Call refused");
        end({ kind: "refused", code: error.code, reason: error.reason });
      } else {
        log.error({ err: error }, "Error starting call");
        end({ kind: "failed", error: failureRecord(errorCode, error, "Failed to start call") });
      }
    }
  }

  async function answerRing(ringId: string, socketUrl: string): Promise<void> {
    if (!canStart()) {
      log.warn("Cannot answer call now");
      return;
    }
    ringAnswered(ringId);
    if (!canCall()) {
      store.update({ error: { ...CALLS_UNSUPPORTED }, callState: "error", inboundRings: [] });
      return;
    }
    const setup: CallSetup = { kind: "answer", cancelled: false };
    conn.setup = setup;
    conn.over = false;
    conn.incomingRingId = ringId;
    const ring = snapshot().inboundRings.find((r) => r.ringId === ringId);
    if (ring) conn.to = { e164Number: ring.callerNumber, displayName: ring.callerName };
    const tappedAt = timers.now();
    const mine = prepared?.ringId === ringId ? prepared : null;
    if (mine) prepared = null;
    else releasePrepared("superseded");
    const legSetup: LegSetup = mine?.legSetup ?? "after_answer";
    resetForAttempt("pstn");
    const attemptNumber = attempt;
    conn.answered = { tappedAt, legSetup, prepared: false };
    conn.callUiId = ringId;
    log.info({ ringId, legSetup }, "answerInbound - acquire + acquire_ring");
    const handlers = socketHandlers(setup, attemptNumber);

    // A ring prepared without a leg hands its socket over at once, so the
    // acquire goes out before anything waits.
    let socket: CallSocket | null = mine?.takeIdle() ?? null;
    if (mine && !socket) {
      answeringPrepared = mine;
      let result;
      try {
        result = await mine.answer(handlers, legHandlers);
      } catch (error) {
        result = null;
        log.warn({ err: error }, "prepared ring could not be answered");
      } finally {
        answeringPrepared = null;
      }
      if (setup.cancelled) return;
      if (result?.kind === "released") {
        if (result.reason === "withdrawn") {
          end({ kind: "server" });
          return;
        }
        if (result.reason === "declined") return;
      } else if (result?.kind === "negotiated") {
        conn.callId = result.callId;
        legs.setLeg(result.leg);
        if (conn.answered) conn.answered.prepared = true;
        conn.wsManager = result.socket;
        setRunnerId(result.runnerId);
        try {
          result.socket.send({ type: "acquire_ring", ring_id: ringId });
        } catch (error) {
          log.error({ err: error }, "Error answering call");
          end({ kind: "failed", error: failureRecord("answer_call_error", error, "Failed to answer call") });
          return;
        }
        conn.setup = null;
        return;
      } else if (result?.kind === "idle") {
        socket = result.socket;
      }
    }
    // Withdrawn while the answer got under way: nothing is left to acquire.
    if (isWithdrawn(ringId)) {
      socket?.close();
      end({ kind: "server" });
      return;
    }
    try {
      await acquireCall({
        deadlineMs: ANSWERING_DEADLINE_MS,
        socketUrl,
        socket,
        request: () => ({ type: "acquire_ring", ring_id: ringId }),
        handlers,
        getToken,
        defaultUrl,
        openSocket,
        timers,
      });
      if (!setup.cancelled) conn.setup = null;
    } catch (error) {
      if (setup.cancelled) return;
      log.error({ err: error }, "Error answering call");
      end({ kind: "failed", error: failureRecord("answer_call_error", error, "Failed to answer call") });
    }
  }

  // ---- messages of the call socket ----

  const startAudio = () => {
    if (!conn.runnerId) return;
    if (conn.incomingRingId && !conn.ringAcquired) return;
    void legs.startAudio();
  };

  function dispatch(message: RealtimeMessage): void {
    const m = message as Record<string, unknown>;
    switch (message.type) {
      case "call_state_changed": {
        log.info({ state: m.state }, "call_state_changed received");
        const state = m.state;
        if (typeof state === "string" && END_CAUSES.has(state)) {
          end({ kind: "server", cause: state as EndCause });
          break;
        }
        if (over()) break;
        if (state === "connecting" || state === "ringing" || state === "connected") {
          if (snapshot().callState === "connected" && state !== "connected") {
            log.info("ignoring downgrade from connected");
            break;
          }
          store.update({ callState: state });
          if (state === "connected") {
            const incoming = conn.incomingRingId !== null;
            if (!conn.callUiId && !incoming) conn.callUiId = platform.callUi.startCall(conn.to?.e164Number ?? "", conn.to?.displayName ?? "");
            if (conn.callUiId) platform.callUi.reportConnected(conn.callUiId, incoming);
          }
        } else if (state === "already_answered" || state === "ended") {
          end({ kind: "server" });
        }
        break;
      }
      case "bridged": {
        if (over()) break;
        log.info("call bridged - media flowing");
        const answered = conn.answered;
        if (answered) {
          log.info(
            { answer_tap_to_audio_ms: timers.now() - answered.tappedAt, leg_setup: answered.legSetup, prepared: answered.prepared },
            "answer_tap_to_audio",
          );
          conn.answered = null;
        }
        break;
      }
      case "call_progress": {
        const preview = snapshot().callKind === "receptionist_preview";
        const kind = preview ? "receptionist_preview" : typeof m.kind === "string" ? (m.kind as CallKind) : "pstn";
        store.update({ callKind: kind });
        if (!conn.runnerId && typeof m.runner_id === "string") setRunnerId(m.runner_id);
        log.info({ runnerId: conn.runnerId, kind }, "call_progress");
        // A preview's audio travels as frames on this socket: it has no media leg.
        if (preview) break;
        if (legs.stage.source === "prepared") legs.fallBackToFresh();
        legs.open(iceServersFrom(m.ice_servers));
        startAudio();
        break;
      }
      case "ring_acquired": {
        const runnerId = typeof m.runner_id === "string" ? m.runner_id : null;
        if (!conn.runnerId && runnerId) setRunnerId(runnerId);
        else if (runnerId && runnerId !== conn.runnerId) log.warn({ runnerId }, "ring acquired on a different runner than the call's");
        conn.ringAcquired = true;
        startAudio();
        break;
      }
      case "answer":
        if (!over()) void legs.acceptAnswer(typeof m.sdp === "string" ? m.sdp : "");
        break;
      case "ice_candidate":
        if (!over() && legs.leg && m.candidate !== undefined) {
          void legs.leg.addIceCandidate(typeof m.candidate === "string" ? m.candidate : JSON.stringify(m.candidate));
        }
        break;
      case "call_ended":
        end({ kind: "server" });
        break;
      case "transfer_succeeded":
        end({ kind: "server", transferred: true });
        break;
      case "error":
        // The backend gave up on the call: end it here too rather than leave
        // the socket and media running behind an error.
        fail(backendErrorRecord(m));
        break;
      default:
        if (m.type === undefined && Array.isArray(m.errors)) fail(backendErrorRecord(m));
    }
    for (const listener of [...conn.listeners]) {
      try {
        listener(message);
      } catch (error) {
        log.warn({ err: error }, "message listener threw");
      }
    }
  }

  // ---- endings ----

  function fail(error: CallError): void {
    end({ kind: "failed", error });
  }

  function sendEndCall(): void {
    const socket = conn.wsManager;
    if (!conn.runnerId || !socket?.isConnected()) return;
    try {
      socket.send({ type: "end_call", runner_id: conn.runnerId });
    } catch (error) {
      log.warn({ err: error }, "Could not send end_call");
    }
  }

  function end(ending: Ending): void {
    if (ending.kind === "server" && ending.cause) store.update({ endCause: ending.cause });
    if (conn.over) return;
    conn.over = true;
    if (conn.setup) conn.setup.cancelled = true;
    switch (ending.kind) {
      case "hungUp":
        store.update({ callState: "ended" });
        sendEndCall();
        break;
      case "server":
        store.update({ callState: "ended", wasTransferred: ending.transferred === true });
        break;
      case "refused":
        store.update({ error: refusalRecord(ending.code, ending.reason), callState: "error" });
        break;
      case "failed":
        store.update({ error: ending.error, callState: "error" });
        sendEndCall();
        break;
    }
    stopDuration();
    detachSocket();
    legs.close();
    if (conn.callUiId) platform.callUi.endCall(conn.callUiId);
    conn.callUiId = null;
    platform.audio.setSpeaker(false);
    platform.audio.stop();
    // The runner is gone, but the call's log id stays for its notes until the next attempt.
    conn.runnerId = null;
    conn.incomingRingId = null;
    conn.setup = null;
    conn.ringAcquired = false;
    conn.answered = null;
    store.update({
      localStream: null,
      remoteStream: null,
      isMuted: false,
      isSpeakerOn: false,
      inboundRings: [],
      callDuration: "00:00",
    });
  }

  /** `sessionGone`: the service dropped the call's session, so no media can be holding the call either. */
  function socketLost(sessionGone = false): void {
    if (over()) return;
    // A preview's audio is the socket itself: without it nothing is left of the call.
    if (sessionGone || snapshot().callState !== "connected" || snapshot().callKind === "receptionist_preview") {
      fail({ code: "ws_lost", title: "Call Error", detail: "Lost connection to calling service" });
      return;
    }
    log.warn("Calling WS lost while connected; keeping call (media may still be flowing)");
  }

  // ---- duration ----

  // The count moves on the whole seconds of the service's clock, the beat
  // every other count on the page keeps (see nextWholeSecond), so the call
  // window's change lands in the same frame as theirs.
  let connectedAt = 0;
  const beatClock = () => serverNow() ?? timers.now();
  function stopDuration(): void {
    if (conn.durationTimerId === null) return;
    timers.clearTimeout(conn.durationTimerId);
    conn.durationTimerId = null;
  }
  function armDuration(): void {
    const now = beatClock();
    conn.durationTimerId = timers.setTimeout(() => {
      store.update({ callDuration: formatDuration((timers.now() - connectedAt) / 1000) });
      armDuration();
    }, nextWholeSecond(now) - now);
  }
  store.subscribe((next) => {
    if (next.callState === "connected" && conn.durationTimerId === null) {
      connectedAt = timers.now();
      armDuration();
      store.update({ callDuration: "00:00" });
    } else if (next.callState !== "connected") {
      stopDuration();
    }
  });

  // ---- rings ----

  function prepareRing(ringId: string, nodeUrl: string, legSetup: LegSetup): void {
    if (conn.setup !== null || isActive(snapshot().callState) || !canCall()) return;
    if (prepared?.ringId === ringId && prepared.state !== "released") return;
    const token = getToken();
    if (!token) return;
    const refusal = nodeSocketRefusal(nodeUrl);
    if (refusal) {
      log.warn({ ringId, scheme: refusal.scheme }, "ring's node address refused — not preparing");
      return;
    }
    releasePrepared("superseded");
    log.info({ ringId, legSetup }, "preparing the ring");
    const socket = new CallSocket({
      connectionId: `${ringId.slice(0, 8)}-prepared`,
      url: nodeSocketUrl(nodeUrl),
      getToken,
      onRateLimited: (ms) => platform.notifyRateLimited(ms),
      timers,
      WebSocketImpl: options.WebSocketImpl,
    });
    prepared = new PreparedRing({
      ringId,
      legSetup,
      callId: newCallId(timers.now()),
      socket,
      token,
      nodeUrl,
      timers,
      createLeg: (handlers, callId) => platform.createCallLeg(handlers, callId),
      sendToRingNode: (t, url, message) => sendToRingNode(env, t, url, message),
      onWithdrawn: (id) => presenter.cancelInboundRing(id),
    });
  }

  function releaseRing(ringId: string, reason: ReleaseReason): boolean {
    // A ring whose answer waits on its prepared leg is still this ring's to release.
    if (answeringPrepared?.ringId === ringId) return answeringPrepared.release(reason);
    if (prepared?.ringId !== ringId) return false;
    return prepared.release(reason);
  }

  const { isWithdrawn, ringAnswered, ...presenter } = createRingPresenter({
    store,
    getToken,
    serverNow,
    env,
    isPlacing: () => conn.setup?.kind === "place",
    prepareRing,
    releaseRing,
  });

  // ---- the controller ----

  const setMuted = (muted: boolean) => {
    // The leg's own stream is the one on the sender; the published one may
    // lag behind a swap still in flight.
    applyMute(legs.leg?.getLocalStream() ?? snapshot().localStream, muted);
    legs.leg?.setMuted?.(muted);
    store.update({ isMuted: muted });
  };

  const controller: CallController = {
    ...presenter,
    startOutbound: () =>
      place("pstn", "make_outbound_call_error", () => {
        const to = conn.to?.e164Number;
        const from = conn.from?.e164Number;
        if (!to) throw new Error("To number is required to start a call");
        if (!from) throw new Error("From number is required to start a call");
        return { type: "make_outbound_call", to_number: to, from_number: from, ringback: "server" };
      }),
    startTeammate: ({ userId, displayName }) => {
      if (!canStart()) return Promise.resolve();
      conn.to = { e164Number: "", displayName, userId };
      conn.from = undefined;
      return place("internal", "call_teammate_error", () => ({ type: "call_teammate", to_user_id: userId }));
    },
    startReceptionistPreview: ({ phoneNumberId, opening, draft, lineName }) => {
      if (!canStart()) return Promise.resolve();
      conn.to = { e164Number: "", displayName: lineName };
      conn.from = undefined;
      return place("receptionist_preview", "receptionist_preview_error", () => ({
        type: "start_receptionist_preview",
        phone_number_id: phoneNumberId,
        opening,
        draft,
      }));
    },
    answerRing,
    prepareRing,
    releaseRing,
    endCall: () => {
      log.info("Hanging up");
      answeringPrepared?.release("declined");
      end({ kind: "hungUp" });
    },
    sendDtmf: (digit) => {
      const socket = conn.wsManager;
      if (!conn.runnerId) return log.warn("Cannot send DTMF - no runner_id");
      if (!socket?.isConnected()) return log.warn("Cannot send DTMF - WebSocket not connected");
      if (typeof digit !== "string" || !DTMF_DIGITS.test(digit)) return log.warn({ digit: String(digit) }, "Invalid DTMF digit");
      log.info({ digit }, "Sending DTMF");
      try {
        socket.send({ type: "dtmf", runner_id: conn.runnerId, digit });
      } catch (error) {
        log.error({ err: error }, "Failed to send DTMF");
      }
    },
    toggleSpeaker: () => {
      const on = !snapshot().isSpeakerOn;
      platform.audio.setSpeaker(on);
      store.update({ isSpeakerOn: on });
    },
    toggleMute: () => setMuted(!snapshot().isMuted),
    setMuted,
    clearError: () => store.update({ error: null, callState: INITIAL_SNAPSHOT.callState }),
    ownLine: () => conn.from?.e164Number || null,
    ws: {
      subscribe: (listener) => {
        conn.listeners.add(listener);
        return () => void conn.listeners.delete(listener);
      },
      send: (message) => {
        const socket = conn.wsManager;
        if (socket?.isConnected()) socket.send(message);
      },
      sendVolatile: (message) => {
        const socket = conn.wsManager;
        if (socket?.isConnected()) socket.sendVolatile(message);
      },
      getRunnerId: () => conn.runnerId,
    },
  };

  // A call goes with its page: the far end hears it end as with Hang up, not
  // a call socket that merely went away (which it keeps for a resume).
  options.pageEvents?.addEventListener("pagehide", () => {
    if (over()) return;
    log.info("The page is going; hanging up");
    controller.endCall();
  });

  return { store, controller };
}
