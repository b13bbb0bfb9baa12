import { composerNotice, type TextingGateView } from "../../lib/texting";
import { openSettings } from "../../lib/settings";

/** Above the composer of a gated number: why it cannot text yet, and (for users who file) where to fix it. */
export function TextingNotice({ texting }: { texting: TextingGateView }) {
  const notice = composerNotice(texting.gate);
  if (!notice) return null;
  return (
    <div role="note" data-texting-notice={texting.gate.ask?.rail} className="flex items-start gap-3 rounded-lg border border-line bg-sunken px-3 py-2.5">
      <div className="flex min-w-0 flex-1 flex-col gap-0.5">
        <p className="text-[13px] leading-[18px] font-medium">{notice.title}</p>
        {notice.line && <p className="text-[12px] leading-[17px] text-fg-muted">{notice.line}</p>}
        {!texting.canFile && notice.action && <p className="text-[12px] leading-[17px] text-fg-muted">An admin of this workspace can sort this out in Settings.</p>}
      </div>
      {texting.canFile && notice.action && (
        <button type="button" className="shrink-0 rounded-md border border-line-strong bg-surface px-2.5 py-1 text-[12px] font-medium hover:bg-hover" onClick={() => openSettings(notice.tab)}>
          {notice.action}
        </button>
      )}
    </div>
  );
}
