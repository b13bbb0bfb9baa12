// The transcript's lines: who speaks (in order of first appearance) and the
// time chip that seeks the recording.
import type { PanelCall, TranscriptSegment } from "./panelCall";

export interface TranscriptLine {
  key: string;
  speaker: string;
  chip: string;
  /** Where the chip seeks to, in whole seconds; null without a start. */
  seekSeconds: number | null;
  text: string;
}

/** A segment's start as mm:ss, "--:--" without one. */
export function chipText(startMs: number | null): string {
  if (startMs === null || !Number.isFinite(startMs) || startMs < 0) return "--:--";
  const seconds = Math.floor(startMs / 1000);
  return `${String(Math.floor(seconds / 60)).padStart(2, "0")}:${String(seconds % 60).padStart(2, "0")}`;
}

/**
 * Speaker labels by speaker id. On an incoming call the first voice heard is
 * the other party and the second the user who took the call; on an outgoing
 * call the other way round. Later voices are "Speaker 3", "Speaker 4", …
 */
export function speakerLabels(segments: readonly TranscriptSegment[], otherParty: string, userName: string, direction: PanelCall["direction"]): Map<string, string> {
  const order: string[] = [];
  for (const s of segments) {
    const id = s.speakerId ?? "";
    if (!order.includes(id)) order.push(id);
  }
  const [first, second] = direction === "incoming" ? [otherParty, userName] : [userName, otherParty];
  return new Map(order.map((id, index) => [id, index === 0 ? first : index === 1 ? second : `Speaker ${index + 1}`]));
}

/** The name the transcript gives the call's user: their full name, else "You". */
export const transcriptUserName = (callUserName: string | null) => callUserName?.trim() || "You";

export function transcriptLines(call: Pick<PanelCall, "segments" | "direction" | "callUserName">, otherParty: string): TranscriptLine[] {
  const labels = speakerLabels(call.segments, otherParty, transcriptUserName(call.callUserName), call.direction);
  return call.segments.map((s, index) => ({
    key: `${index}`,
    speaker: labels.get(s.speakerId ?? "") ?? "",
    chip: chipText(s.startMs),
    seekSeconds: s.startMs === null ? null : Math.floor(s.startMs / 1000),
    text: s.text,
  }));
}
