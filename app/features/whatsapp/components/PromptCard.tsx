import { useEffect, useRef } from "react";
import { cn } from "../../../ui/foundations/cn";
import type { PromptCopy } from "../model/promptCard";

/** Stands in for the composer while only a template can go; its button takes focus when it shows. */
export function PromptCard({ copy, onChoose }: { copy: PromptCopy; onChoose?: () => void }) {
  const button = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    button.current?.focus();
  }, [copy.title]);
  return (
    <div data-wa-prompt="" role="region" aria-label={copy.title} className="flex flex-col items-center gap-1.5 rounded-2xl border border-line bg-surface px-5 py-4 text-center">
      <p className="text-[14px] leading-[20px] font-semibold text-fg">{copy.title}</p>
      <p className="max-w-[460px] text-[13px] leading-[18px] text-fg-muted">{copy.body}</p>
      <button
        ref={button}
        type="button"
        onClick={onChoose}
        className={cn(
          "mt-1.5 inline-flex h-8 items-center rounded-full px-4 text-[13px] font-medium transition focus-visible:ring-2 focus-visible:ring-accent/50 focus-visible:outline-none",
          copy.quiet ? "border border-line bg-surface text-fg hover:bg-hover" : "bg-[#008069] text-white hover:brightness-110",
        )}
      >
        {copy.button}
      </button>
    </div>
  );
}
