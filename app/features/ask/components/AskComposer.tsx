// The question field: two lines growing up to 300 px, Enter sends (not with
// Shift or while an input method composes), Stop while an answer runs.
import { useLayoutEffect, useRef, useState, type KeyboardEvent } from "react";
import { PlainButton } from "../../../ui/foundations/buttons";
import { cn } from "../../../ui/foundations/cn";
import { Icon } from "../../../ui/icons/Icon";

const MAX_HEIGHT = 300;

export function AskComposer({ running, disabled = false, autoFocus = false, onSend, onStop }: {
  running: boolean;
  disabled?: boolean;
  autoFocus?: boolean;
  /** False when the question could not be sent: the text stays. */
  onSend: (text: string) => boolean;
  onStop: () => void;
}) {
  const [text, setText] = useState("");
  const field = useRef<HTMLTextAreaElement>(null);
  const blank = text.trim() === "";
  const canSend = !running && !disabled && !blank;

  const measure = () => {
    const el = field.current;
    if (!el) return;
    el.style.height = "auto";
    el.style.height = `${Math.min(el.scrollHeight, MAX_HEIGHT)}px`;
    el.style.overflowY = el.scrollHeight > MAX_HEIGHT ? "auto" : "hidden";
  };
  useLayoutEffect(measure, [text]);
  // A narrower field wraps into more lines.
  useLayoutEffect(() => {
    const el = field.current;
    if (!el || typeof ResizeObserver === "undefined") return;
    let width = el.clientWidth;
    const observer = new ResizeObserver(() => {
      if (el.clientWidth !== width) {
        width = el.clientWidth;
        measure();
      }
    });
    observer.observe(el);
    return () => observer.disconnect();
  }, []);
  useLayoutEffect(() => {
    if (autoFocus) field.current?.focus();
  }, [autoFocus]);

  const send = () => {
    if (!canSend) return;
    if (onSend(text.trim())) setText("");
  };
  const onKeyDown = (e: KeyboardEvent<HTMLTextAreaElement>) => {
    if (e.key !== "Enter" || e.shiftKey || e.nativeEvent.isComposing || e.keyCode === 229) return;
    e.preventDefault();
    send();
  };

  return (
    <div className={cn("flex items-end gap-2 rounded-2xl border border-line bg-surface p-2 shadow-sm focus-within:border-line-strong", disabled && "opacity-70")}>
      <textarea
        ref={field}
        rows={2}
        value={text}
        disabled={disabled}
        aria-label="Question for Ask"
        placeholder="Ask about your calls, texts, contacts or receptionist"
        onChange={(e) => setText(e.target.value)}
        onKeyDown={onKeyDown}
        className="min-h-[44px] flex-1 resize-none bg-transparent px-2 py-1.5 text-[14px] leading-[20px] outline-none placeholder:text-fg-subtle"
      />
      {running ? (
        <PlainButton aria-label="Stop" onClick={onStop} className="flex size-9 shrink-0 items-center justify-center rounded-full bg-fg text-canvas hover:opacity-90">
          <Icon name="stopSquare" size={16} />
        </PlainButton>
      ) : (
        <PlainButton
          aria-label="Send"
          disabled={!canSend}
          onClick={send}
          className="flex size-9 shrink-0 items-center justify-center rounded-full bg-accent text-accent-fg hover:opacity-90 disabled:cursor-not-allowed disabled:opacity-40"
        >
          <Icon name="arrowUp" size={18} />
        </PlainButton>
      )}
    </div>
  );
}
