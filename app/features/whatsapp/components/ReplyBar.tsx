import type { ReplyTarget } from "../model/replyStore";

/** The quoted message a send will answer, with "Stop replying". */
export function ReplyBar({ target, onStop }: { target: ReplyTarget; onStop: () => void }) {
  return (
    <div data-wa-reply="" className="flex items-stretch gap-2 rounded-xl bg-sunken px-2 py-1.5">
      <span className="w-1 shrink-0 rounded-full bg-[#008069]" aria-hidden />
      <div className="flex min-w-0 flex-1 flex-col">
        <span className="text-[12px] leading-[16px] font-semibold text-[#008069]">{target.author}</span>
        <span className="truncate text-[13px] leading-[18px] text-fg-muted">{target.preview}</span>
      </div>
      <button type="button" onClick={onStop} aria-label="Stop replying" className="flex size-7 shrink-0 items-center justify-center self-center rounded-full text-fg-muted hover:bg-hover hover:text-fg">
        ×
      </button>
    </div>
  );
}
