// A conversation: its kept entries, then the question under way and its
// answer; the composer below. Stays at the bottom while the user is within
// 48 px of it.
import { useLayoutEffect, useRef, type ReactNode } from "react";
import type { LiveTurn, ThreadEntry } from "../../../lib/ask";
import { AnswerView } from "./AnswerView";
import { AskComposer } from "./AskComposer";
import { QuestionBubble } from "./QuestionBubble";

const STICK_PX = 48;

export function AskConversation({ entries, live, threadId, failure, composerDisabled, running, onAsk, onStop, children }: {
  entries: readonly ThreadEntry[];
  live: LiveTurn | null;
  threadId: string | null;
  /** A finished turn's failure left under this thread. */
  failure: string | null;
  composerDisabled: boolean;
  running: boolean;
  onAsk: (text: string) => boolean;
  onStop: () => void;
  children?: ReactNode;
}) {
  const scroller = useRef<HTMLDivElement>(null);
  const stuck = useRef(true);
  const onScroll = () => {
    const el = scroller.current;
    if (el) stuck.current = el.scrollHeight - el.scrollTop - el.clientHeight <= STICK_PX;
  };
  useLayoutEffect(() => {
    const el = scroller.current;
    if (el && stuck.current) el.scrollTop = el.scrollHeight;
  });
  const ask = (text: string) => {
    const sent = onAsk(text);
    if (sent) stuck.current = true;
    return sent;
  };

  return (
    <div className="flex min-h-0 flex-1 flex-col">
      <div ref={scroller} onScroll={onScroll} data-ask-scroll="" className="min-h-0 flex-1 overflow-y-auto">
        <div className="mx-auto flex max-w-[720px] flex-col gap-4 px-4 py-6">
          {children}
          {entries.map((entry) => (entry.kind === "question" ? <QuestionBubble key={entry.key} text={entry.text} /> : <AnswerView key={entry.key} answer={entry.answer} threadId={threadId} />))}
          {!live && failure && (
            <div role="alert" className="pl-10 text-[13px] text-danger">
              {failure}
            </div>
          )}
          {live && (
            <>
              <QuestionBubble text={live.question} />
              <AnswerView answer={live.answer} running={live.status === "running"} failure={live.status === "failed" ? live.failure : null} threadId={live.threadId} />
            </>
          )}
        </div>
      </div>
      <div className="mx-auto w-full max-w-[720px] shrink-0 px-4 pb-3">
        <AskComposer running={running} disabled={composerDisabled} onSend={ask} onStop={onStop} />
        <p className="mt-1.5 text-center text-[11.5px] text-fg-subtle">Ask can make mistakes. Check anything important.</p>
      </div>
    </div>
  );
}
