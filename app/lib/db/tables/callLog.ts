/** A synced call as the pages turn a "call_log" record into before storing it. */
export interface CallLog {
  id: string;
  phoneNumberId?: string | null;
  conversationId?: string | null;
  direction: string;
  time: string;
  createdAt?: string | number | null;
  duration?: number | null;
  missed?: boolean | null;
  outcome?: string | null;
  liveSince?: number | null;
  phoneE164?: string | null;
  formattedNumber?: string | null;
  serverContact?: unknown;
  fromNumberE164?: string | null;
  toNumberE164?: string | null;
  recordingUrl?: string | null;
  recordings?: unknown;
  isVoicemail?: boolean | null;
  participants?: unknown;
  isAiHandled?: boolean | null;
  summary?: string | null;
  transcript?: CallTranscript | null;
  aiInsightsStatus?: string | null;
  callUser?: { id?: unknown; [field: string]: unknown } | null;
  kind?: string | null;
  fromUser?: unknown;
  toUser?: unknown;
  [field: string]: unknown;
}

export interface CallTranscript {
  text?: string | null;
  segments?: { speaker_id?: unknown; start_ms?: unknown; text?: unknown }[] | null;
}

/** The transcript's text trimmed, else its segments' texts joined by spaces, else null. */
export function transcriptText(transcript: CallTranscript | null | undefined): string | null {
  if (!transcript) return null;
  const own = typeof transcript.text === "string" ? transcript.text.trim() : "";
  if (own) return own;
  const joined = Array.isArray(transcript.segments)
    ? transcript.segments
        .map((s) => (typeof s?.text === "string" ? s.text : ""))
        .join(" ")
        .trim()
    : "";
  return joined || null;
}
