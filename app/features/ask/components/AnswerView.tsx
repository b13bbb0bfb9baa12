// One answer: the mark, its steps, its text, its change cards and how it ended.
import { memo } from "react";
import type { Answer } from "../../../lib/ask";
import { PlainButton } from "../../../ui/foundations/buttons";
import { Tooltip } from "../../../ui/foundations/Tooltip";
import { copyAndSay } from "../../../ui/foundations/clipboard";
import { Icon } from "../../../ui/icons/Icon";
import { AnswerMarkdown } from "./AnswerMarkdown";
import { AssistantMark } from "./AssistantMark";
import { ChangeCardView } from "./ChangeCardView";
import { StepTrail } from "./StepTrail";

function Dots() {
  return (
    <span role="status" aria-label="Answering" className="flex h-5 items-center gap-1">
      {[0, 150, 300].map((delay) => (
        <span key={delay} className="size-1.5 animate-pulse rounded-full bg-fg-subtle" style={{ animationDelay: `${delay}ms` }} />
      ))}
    </span>
  );
}

const copy = (text: string) => void copyAndSay(text, { copied: "Copied", refused: "Could not copy" });

/** Kept answers don't render again while another one streams. */
export const AnswerView = memo(function AnswerView({ answer, running = false, failure = null, threadId }: { answer: Answer; running?: boolean; failure?: string | null; threadId: string | null }) {
  const hasText = answer.text !== "";
  return (
    <div data-answer="" className="flex gap-3">
      <AssistantMark size={28} />
      <div className="min-w-0 flex-1 pt-0.5">
        <StepTrail steps={answer.steps} running={running} hasText={hasText} />
        {running && !hasText && answer.steps.length === 0 && <Dots />}
        {hasText && <AnswerMarkdown text={answer.text} />}
        {answer.cards.map((card) => (
          <ChangeCardView key={card.id} card={card} threadId={threadId} />
        ))}
        {answer.stopped && <div className="mt-1 text-[12.5px] text-fg-muted">Stopped</div>}
        {failure && (
          <div role="alert" className="mt-1 text-[13px] text-danger">
            {failure}
          </div>
        )}
        {!running && hasText && (
          <Tooltip label="Copy answer">
            <PlainButton aria-label="Copy answer" onClick={() => copy(answer.text)} className="mt-1 flex size-7 items-center justify-center rounded-md text-fg-muted hover:bg-hover hover:text-fg">
              <Icon name="copy" size={15} />
            </PlainButton>
          </Tooltip>
        )}
      </div>
    </div>
  );
});
