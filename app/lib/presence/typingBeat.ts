// The composer's typing beats: at most one "typing" every 3 s while the user
// types, and one "stopped" when they leave after having sent a beat.
import { useEffect, useMemo, useRef } from "react";

export const TYPING_BEAT_MS = 3_000;

export type SendTyping = (conversationId: string, stopped?: boolean) => boolean;

export class TypingBeatSender {
  private lastBeatAt: number | null = null;
  private sentSinceStop = false;

  constructor(
    private readonly conversationId: string,
    private readonly send: SendTyping,
    private readonly now: () => number = () => Date.now(),
  ) {}

  beat(): void {
    const now = this.now();
    if (this.lastBeatAt !== null && now - this.lastBeatAt < TYPING_BEAT_MS) return;
    this.lastBeatAt = now;
    this.sentSinceStop = true;
    this.send(this.conversationId, false);
  }

  stop(): void {
    this.lastBeatAt = null;
    if (!this.sentSinceStop) return;
    this.sentSinceStop = false;
    this.send(this.conversationId, true);
  }
}

/** A beat sender for the composer's conversation; stopped when the conversation changes or the composer goes away. */
export function useTypingBeat(conversationId: string | null | undefined, send: SendTyping): TypingBeatSender | null {
  const sendRef = useRef(send);
  sendRef.current = send;
  const sender = useMemo(
    () => (conversationId ? new TypingBeatSender(conversationId, (id, stopped) => sendRef.current(id, stopped)) : null),
    [conversationId],
  );
  useEffect(() => () => sender?.stop(), [sender]);
  return sender;
}
