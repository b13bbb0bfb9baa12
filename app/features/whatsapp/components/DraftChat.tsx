// A chat with a number that has no WhatsApp conversation on this sender yet:
// nothing is sent until a template goes, and the view moves to the
// conversation as soon as one is indexed.
import { useEffect } from "react";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { chatKey } from "../model/chatIndex";
import { promptCopy } from "../model/promptCard";
import { useChatIndex, useSender } from "../hooks/useWhatsappRows";
import { PromptCard } from "./PromptCard";

export interface DraftChatProps {
  senderId: string;
  contactWaId: string;
  name: string | null;
  isSaved: boolean;
  onOpenConversation: (conversationId: string) => void;
  onOpenContact?: (e164: string) => void;
  onTemplate?: () => void;
  /** A template is being filled: the card makes way. */
  templateOpen?: boolean;
}

export function DraftChat({ senderId, contactWaId, name, isSaved, onOpenConversation, onOpenContact, onTemplate, templateOpen = false }: DraftChatProps) {
  const index = useChatIndex();
  const sender = useSender(senderId);
  const key = chatKey(senderId, contactWaId);
  const found = index.get(key) ?? null;
  useEffect(() => {
    if (found) onOpenConversation(found);
  }, [found, onOpenConversation]);

  const e164 = `+${contactWaId.replace(/\D/g, "")}`;
  const number = displayNumber(e164);
  const title = isSaved && name ? name : number;
  const copy = promptCopy({ kind: "none" }, null, "They", () => "");
  return (
    <section data-thread="whatsapp-draft" className="flex h-full min-h-0 flex-col bg-surface">
      <header className="flex h-14 shrink-0 items-center gap-3 border-b border-line px-4">
        <div className="flex min-w-0 flex-1 flex-col">
          {onOpenContact ? (
            <button type="button" onClick={() => onOpenContact(e164)} className="truncate text-left text-[15px] leading-[20px] font-semibold text-fg hover:underline" aria-label={isSaved ? `Contact ${title}` : `Save ${title} as a contact`}>
              {title}
            </button>
          ) : (
            <h2 className="truncate text-[15px] leading-[20px] font-semibold text-fg">{title}</h2>
          )}
          {isSaved && name ? <span className="text-[12px] leading-[16px] text-fg-muted">{number}</span> : null}
        </div>
      </header>
      <div className="relative flex min-h-0 flex-1 flex-col items-center justify-center bg-[#efeae2] p-6 dark:bg-[#14120f]">
        <p data-wa-draft-notice="" className="rounded-lg bg-[#fff5c4] px-3 py-1.5 text-center text-[12px] leading-[16px] text-[#54656f] shadow-sm dark:bg-[#3b3a2a] dark:text-[#e0dccf]">
          New chat on {sender?.name ?? "WhatsApp"} · nothing is sent until a template goes
        </p>
      </div>
      {!templateOpen ? (
        <div className="shrink-0 border-t border-line bg-surface px-3 py-2.5">
          <PromptCard copy={copy} onChoose={onTemplate} />
        </div>
      ) : null}
    </section>
  );
}
