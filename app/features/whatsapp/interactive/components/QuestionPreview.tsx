// "Their phone": the question as the customer's WhatsApp shows it.
import type { QuestionDraft } from "../model/draft";

export function QuestionPreview({ draft }: { draft: QuestionDraft }) {
  const rail =
    draft.kind === "buttons"
      ? (() => {
          const answers = draft.buttons.filter((b) => b.trim() !== "");
          return answers.length > 0 ? answers : ["Answer"];
        })()
      : [draft.kind === "list" ? draft.listButton.trim() || "Menu button" : draft.linkText.trim() || "Button"];
  return (
    <div className="flex flex-col gap-2">
      <div className="text-[12px] font-medium text-fg-muted">Their phone</div>
      <div className="flex min-h-[320px] justify-end rounded-2xl bg-[#efeae2] dark:bg-[#14120f] p-4">
        <div data-question-bubble="" className="h-fit w-[260px] rounded-lg rounded-tr-none bg-[#d9fdd3] px-3 pt-2 pb-2 text-[14px] leading-[19px] text-[#111b21] shadow-sm">
          {draft.header.trim() ? <div className="mb-1 font-semibold">{draft.header.trim()}</div> : null}
          <div className={draft.body.trim() ? "whitespace-pre-wrap" : "text-black/45"}>{draft.body.trim() || "Your message"}</div>
          {draft.footer.trim() ? <div className="mt-1 text-[13px] text-black/50">{draft.footer.trim()}</div> : null}
          <div className="-mx-3 mt-1.5 -mb-2 flex flex-col border-t border-black/10">
            {rail.map((title, index) => (
              <span key={index} className="block border-black/10 py-2 text-center text-[14px] font-medium text-[#027eb5] [&:not(:first-child)]:border-t">
                {title}
              </span>
            ))}
          </div>
        </div>
      </div>
    </div>
  );
}
