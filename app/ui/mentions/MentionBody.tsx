import { useMemo } from "react";
import { cn } from "../foundations/cn";
import { mentionParts, type MentionTone } from "./mentionParts";

const toneClass: Record<MentionTone, string> = {
  self: "bg-amber-100 text-amber-900 dark:bg-amber-400/20 dark:text-amber-200",
  live: "bg-accent-soft text-accent",
  stale: "bg-sunken text-fg-muted",
};

/** A body with its mention tokens drawn as chips. */
export function MentionBody({ body, mentions, roster, viewerId, className }: { body: string; mentions: readonly unknown[]; roster: ReadonlyMap<string, string> | null; viewerId: string | null; className?: string }) {
  const parts = useMemo(() => mentionParts(body, mentions, roster, viewerId), [body, mentions, roster, viewerId]);
  return (
    <span className={cn("whitespace-pre-wrap break-words", className)}>
      {parts.map((part, i) =>
        part.kind === "text" ? (
          <span key={i}>{part.text}</span>
        ) : (
          <span key={i} data-mention={part.tone} className={cn("rounded px-0.5 font-medium", toneClass[part.tone])}>
            {part.label}
          </span>
        ),
      )}
    </span>
  );
}
