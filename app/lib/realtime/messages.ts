// The page protocol on "/ws": one JSON object per text frame, discriminated
// by `type`. Messages sent through `RealtimeSocket.send` get a client `seq`;
// messages from the service may carry the service's `seq`.

// ---- written by the socket itself (no `seq`) ----

export interface AuthenticateRequest {
  type: "authenticate";
  token: string;
  session_id?: string;
  last_seq?: number;
}

export interface PingMessage {
  type: "ping";
  id: string;
}

// ---- sent by owners through `send` ----

export interface ReconcileSummaryBucket {
  entity: string;
  scope_token: string;
  count: number;
  xor: string;
}

export interface ReconcileBucket {
  entity: string;
  scope_token: string;
  rows: Array<{ id: string; hash: string }>;
}

type RunnerMessage<T extends string> = { type: T; runner_id: string };

export type ClientMessage =
  | { type: "history_sync_poll"; cursor: string | null; traceparent: string; cause: string; wants: string[] }
  | { type: "history_sync_ack"; cursor: string }
  | { type: "history_sync_reconcile_summary"; buckets: ReconcileSummaryBucket[] }
  | { type: "history_sync_reconcile"; buckets: ReconcileBucket[] }
  | { type: "typing"; conversation_id: string; stopped: boolean }
  | { type: "ask_send"; thread_id: string | null; text: string; time_zone: string }
  | { type: "ask_stop" }
  | { type: "ack_ring"; ring_id: string }
  | { type: "reject_ring"; ring_id: string }
  | { type: "get_ring_status"; ring_id: string }
  | { type: "prepare_ring"; ring_id: string }
  | { type: "acquire_ring"; ring_id: string }
  | { type: "make_outbound_call"; to_number: string; from_number: string; ringback: "server" }
  | { type: "call_teammate"; to_user_id: string }
  | { type: "start_receptionist_preview"; phone_number_id: string; opening: unknown; draft: unknown }
  | { type: "offer"; sdp: string; runner_id: string }
  | { type: "ice_candidate"; candidate: string; runner_id: string }
  | { type: "dtmf"; runner_id: string; digit: string }
  | { type: "receptionist_preview_audio"; audio: string }
  | RunnerMessage<"end_call">
  | RunnerMessage<"start_hold">
  | RunnerMessage<"stop_hold">
  | RunnerMessage<"get_hold_status">
  | RunnerMessage<"start_recording">
  | RunnerMessage<"stop_recording">
  | RunnerMessage<"get_recording_status">
  | (RunnerMessage<"initiate_transfer"> & { user_id: string })
  | RunnerMessage<"cancel_transfer">
  | (RunnerMessage<"add_participants"> & { user_ids: string[]; numbers: string[]; from_e164: string })
  | (RunnerMessage<"mute_participant"> & { participant_id: string; muted: boolean })
  | (RunnerMessage<"hold_participant"> & { participant_id: string; held: boolean })
  | (RunnerMessage<"remove_participant"> & { participant_id: string })
  | (RunnerMessage<"conference_recording"> & { recording: boolean });

export type ClientMessageType = ClientMessage["type"];

// ---- from the service ----

export interface ServiceError {
  code: string;
  title?: string;
  detail?: string;
}

export interface AuthenticateReply {
  type: "authenticate";
  success?: boolean;
  data?: { session_id?: string; user_id?: string; last_inbound_seq?: number };
  errors?: ServiceError[];
}

type Bare<T extends string> = { type: T };

export type KnownServerMessage = (
  | AuthenticateReply
  | { type: "pong"; id?: string; server_time?: string }
  | { type: "rate_limited"; retry_after_ms?: number }
  | { type: "error"; errors?: ServiceError[]; message?: string }
  | { type: "presence"; online: string[]; offline: string[] }
  | { type: "typing"; conversation_id: string; typist_id: string; stopped: boolean }
  | { type: "webhook_log_moved"; webhook_id: string }
  | {
      type: "history_sync_frame";
      seq: number;
      cursor: string;
      done: boolean;
      has_more: boolean;
      reset: boolean;
      changes: unknown[];
    }
  | { type: "history_sync_reconcile_digest"; seq: number; drifted: Array<{ entity: string; scope_token: string }> }
  | { type: "history_sync_reconcile_result"; seq: number; changes: unknown[]; done: boolean }
  | { type: "ask_delta"; text: string }
  | { type: "ask_trail"; tool: string; label: string; done: boolean }
  | { type: "ask_change"; change: { id: string; title: string; args: Record<string, unknown>; status: string } }
  | ({ type: "ask_started" | "ask_done" | "ask_failed" } & Record<string, unknown>)
  | {
      type: "incoming_ring";
      ring_id: string;
      caller_name?: string;
      caller_number?: string;
      external_url: string;
      issued_at?: string;
      queue?: unknown;
      context?: unknown;
      leg_setup?: unknown;
    }
  | { type: "ring_canceled"; ring_id: string }
  | { type: "ring_status"; ring_id: string; live: boolean }
  | { type: "prepare_ring_failed"; reason: string }
  | { type: "ring_acquired"; runner_id: string }
  | { type: "call_progress"; runner_id: string; ice_servers?: unknown[]; kind?: string }
  | { type: "calling_unavailable"; backend_urls: string[] }
  | { type: "call_rejected"; reason?: string; code?: string }
  | { type: "call_state_changed"; state: string }
  | { type: "answer"; sdp: string }
  | { type: "ice_candidate"; candidate: unknown }
  | Bare<"bridged">
  | Bare<"call_ended">
  | Bare<"hold_started">
  | Bare<"hold_stopped">
  | { type: "hold_status"; is_held: boolean }
  | { type: "recording_started" | "recording_status"; eve_recording_id?: string | null }
  | Bare<"recording_stopped">
  | Bare<"transfer_started">
  | Bare<"transfer_succeeded">
  | { type: "transfer_failed"; reason?: string }
  | { type: "conference_roster"; runner_id: string; participants: unknown[]; recording: boolean }
  | { type: "receptionist_preview_ready"; sample_rate: number }
  | { type: "receptionist_preview_audio"; audio: string }
  | {
      type: "receptionist_preview_transcript";
      turn: number | string;
      speaker: string;
      text: string;
      at_seconds: number;
      complete: boolean;
    }
  | ({ type: "receptionist_preview_audio_clear" | "receptionist_preview_ended" } & Record<string, unknown>)
) & { seq?: number };

export type ServerMessageType = KnownServerMessage["type"];

// What `onMessage` receives: a known message or one of a type this page
// does not know yet (passed on all the same).
export type RealtimeMessage = KnownServerMessage | ({ type: string; seq?: number } & Record<string, unknown>);

export const SERVER_MESSAGE_TYPES: ReadonlySet<string> = new Set<ServerMessageType>([
  "authenticate", "pong", "rate_limited", "error", "presence", "typing", "webhook_log_moved",
  "history_sync_frame", "history_sync_reconcile_digest", "history_sync_reconcile_result",
  "ask_started", "ask_delta", "ask_trail", "ask_change", "ask_done", "ask_failed",
  "incoming_ring", "ring_canceled", "ring_status", "prepare_ring_failed", "ring_acquired",
  "call_progress", "calling_unavailable", "call_rejected", "call_state_changed", "answer", "ice_candidate",
  "bridged", "call_ended", "hold_started", "hold_stopped", "hold_status",
  "recording_started", "recording_status", "recording_stopped",
  "transfer_started", "transfer_succeeded", "transfer_failed", "conference_roster",
  "receptionist_preview_ready", "receptionist_preview_audio", "receptionist_preview_audio_clear",
  "receptionist_preview_transcript", "receptionist_preview_ended",
]);

export function isRealtimeMessage<T extends ServerMessageType>(
  message: RealtimeMessage,
  type: T,
): message is Extract<KnownServerMessage, { type: T }> {
  return message.type === type;
}
