import { useEffect, useRef, useState } from "react";
import { ActionButton } from "./buttons";
import { copyAndSay } from "./clipboard";
import { cn } from "./cn";

/**
 * A labelled value with "Copy" ("Copied" for 1,500 ms). A refused clipboard
 * keeps the value on screen and asks the user to copy it by hand.
 */
export function CopyField({ label, value, refusedText = "Could not copy. Select the text and copy it by hand.", className }: { label: string; value: string; refusedText?: string; className?: string }) {
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => void (timer.current && clearTimeout(timer.current)), []);
  const copy = async () => {
    if (!(await copyAndSay(value, { refused: refusedText }))) return;
    setCopied(true);
    if (timer.current) clearTimeout(timer.current);
    timer.current = setTimeout(() => setCopied(false), 1500);
  };
  return (
    <div className={cn("flex flex-col gap-1", className)} data-copy-field={label}>
      <span className="text-[12px] leading-[16px] font-medium text-fg-muted">{label}</span>
      <div className="flex items-center gap-2">
        <span className={cn("min-w-0 flex-1 truncate rounded-md border border-line bg-sunken px-2.5 py-1.5 font-mono text-[12px] leading-[18px] select-all", !value && "text-fg-subtle")} aria-label={label}>
          {value || "Loading…"}
        </span>
        <ActionButton variant="secondary" disabled={!value} onClick={() => void copy()}>
          {copied ? "Copied" : "Copy"}
        </ActionButton>
      </div>
    </div>
  );
}
