import { useQuery } from "@tanstack/react-query";
import { useEffect } from "react";
import { FooterPrompt } from "../../../ui/foundations/fields";
import { Icon } from "../../../ui/icons/Icon";
import { onboardingStatusQuery } from "./statusQuery";
import { StepFrame } from "./StepFrame";

/** How often the review's outcome is asked for while the step shows. */
export const REVIEW_POLL_MS = 30_000;

/** While shown: the status is asked for every 30 s and whenever the window regains focus. */
function useReviewWatch() {
  const { refetch } = useQuery({ ...onboardingStatusQuery, refetchInterval: REVIEW_POLL_MS, refetchIntervalInBackground: true });
  useEffect(() => {
    const again = () => void refetch();
    window.addEventListener("focus", again);
    return () => window.removeEventListener("focus", again);
  }, [refetch]);
}

export function InReviewStep({ onReplace }: { onReplace: () => void }) {
  useReviewWatch();
  return (
    <StepFrame
      heading="We're checking your documents"
      text="This usually takes less than one business day. We'll email you the moment it's done."
      footer={<FooterPrompt text="Sent the wrong file?" actionLabel="Replace a document" onAction={onReplace} />}
    >
      <ol className="flex flex-col gap-4">
        <li className="flex gap-3">
          <span className="mt-0.5 flex h-6 w-6 shrink-0 items-center justify-center rounded-full bg-success text-white">
            <Icon name="check" size={14} />
          </span>
          <span className="flex flex-col">
            <span className="text-[14px] font-medium">Documents sent</span>
            <span className="text-[13px] text-fg-muted">Thanks — that's everything.</span>
          </span>
        </li>
        <li aria-current="step" className="flex gap-3">
          <span className="mt-0.5 flex h-6 w-6 shrink-0 items-center justify-center rounded-full border-2 border-accent">
            <span className="h-2 w-2 animate-pulse rounded-full bg-accent" />
          </span>
          <span className="flex flex-col">
            <span className="text-[14px] font-medium">Checked by our team</span>
            <span className="text-[13px] text-fg-muted">Usually under one business day</span>
          </span>
        </li>
      </ol>
      <p className="rounded-lg bg-sunken px-4 py-3 text-[13px] leading-[19px] text-fg-muted">You can close this tab. The link in our email brings you straight back here.</p>
    </StepFrame>
  );
}
