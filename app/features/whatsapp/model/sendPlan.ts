// How a draft (text, files, reply target) goes out on WhatsApp: one text, or
// one media message per file with the text as the first non-audio file's
// caption (or following as a text when only audio went), the reply target on
// the first message actually sent.
import { mediaKindOf, type MediaKind } from "./mediaKind";

export type OutgoingMessage =
  | { kind: "text"; body: string }
  | { kind: MediaKind; file_id: string; caption?: string; voice?: true }
  | { kind: "sticker"; file_id: string }
  | { kind: "reaction"; message_id: string; emoji: string }
  | { kind: "contacts"; contacts: Array<{ name: string; phones: string[] }> }
  // The question builder's messages: reply buttons, a list menu, a link button.
  | { kind: "buttons" | "list" | "link"; body: string; [field: string]: unknown };

export interface Uploaded {
  file_id: string;
  content_type: string;
}

export type StepResult = { ok: true; serverId?: string } | { ok: false; error: string };

export interface DraftIo<F> {
  upload(file: F): Promise<{ ok: true; uploaded: Uploaded } | { ok: false; error: string }>;
  send(message: OutgoingMessage, replyTo: string | null): Promise<StepResult>;
}

export interface DraftOutcome<F> {
  success: boolean;
  error?: string;
  /** What did not go and is given back to the composer. */
  unsentFiles: F[];
  /** The text, when it has not gone (as a caption or on its own). */
  unsentText: string | null;
  /** Whether the reply target was used by a message that went. */
  replyUsed: boolean;
  serverId?: string;
}

/** The media message for one uploaded file. */
export function mediaMessage(uploaded: Uploaded, caption: string | null): OutgoingMessage {
  const kind = mediaKindOf(uploaded.content_type);
  if (kind === "audio" || !caption) return { kind, file_id: uploaded.file_id };
  return { kind, file_id: uploaded.file_id, caption };
}

/**
 * Sends a draft in order. The first failure stops it: the files from the one
 * that failed on are given back, with the text when it has not gone yet, so
 * trying again never sends a delivered file twice.
 */
export async function sendDraft<F>(text: string, files: readonly F[], replyTo: string | null, io: DraftIo<F>): Promise<DraftOutcome<F>> {
  let textSent = text === "";
  let replyUsed = false;
  let serverId: string | undefined;
  const reply = () => (replyUsed ? null : replyTo);
  const failed = (error: string, from: number): DraftOutcome<F> => ({
    success: false,
    error,
    unsentFiles: files.slice(from),
    unsentText: textSent ? null : text,
    replyUsed,
  });

  if (files.length === 0) {
    const result = await io.send({ kind: "text", body: text }, reply());
    if (!result.ok) return failed(result.error, 0);
    return { success: true, unsentFiles: [], unsentText: null, replyUsed: replyTo !== null, serverId: result.serverId };
  }

  for (let i = 0; i < files.length; i++) {
    const up = await io.upload(files[i]!);
    if (!up.ok) return failed(up.error, i);
    const audio = mediaKindOf(up.uploaded.content_type) === "audio";
    const caption = !textSent && !audio ? text : null;
    const result = await io.send(mediaMessage(up.uploaded, caption), reply());
    if (!result.ok) return failed(result.error, i);
    if (caption) textSent = true;
    if (replyTo !== null) replyUsed = true;
    serverId = result.serverId;
  }
  if (!textSent) {
    const result = await io.send({ kind: "text", body: text }, reply());
    if (!result.ok) return failed(result.error, files.length);
    textSent = true;
    if (replyTo !== null) replyUsed = true;
    serverId = result.serverId;
  }
  return { success: true, unsentFiles: [], unsentText: null, replyUsed, serverId };
}
