// Everything under a WhatsApp thread: the window line, the prompt card while
// only a template can go, and the composer set up for WhatsApp (its attach
// menu, reply bar, share panel, voice notes and stickers).
import { useCallback, useMemo, useState, type ReactNode } from "react";
import { useStore } from "zustand";
import { error as errorToast } from "../../../ui/foundations/toastStore";
import { markRead, sendWhatsapp, uploadMedia, NO_CONVERSATION } from "../api/send";
import { chatNumber } from "../model/chatIndex";
import { BUSINESS_CARD_ID } from "../model/contactShare";
import { maxBytesFor } from "../model/mediaKind";
import { promptCopy, promptName } from "../model/promptCard";
import { replyStore } from "../model/replyStore";
import { sendDraft } from "../model/sendPlan";
import { templateWaitState } from "../model/waitState";
import { closedWhen, windowLineText } from "../model/window";
import { useWindow } from "../hooks/useWindow";
import { newestIncomingId, useContactRows, useMessageStates, useSender, useWhatsappConversation } from "../hooks/useWhatsappRows";
import { useReadReceipts } from "../hooks/useReadReceipts";
import { AttachChoices, type QuestionKind } from "./AttachChoices";
import { PromptCard } from "./PromptCard";
import { ReplyBar } from "./ReplyBar";
import { SharePanel } from "./SharePanel";

export interface ComposerOutcome {
  success: boolean;
  error?: string;
  unsent?: { text: string | null; files: readonly File[] };
}

/** The props a WhatsApp thread's composer is drawn with. */
export interface WhatsappComposerSetup {
  conversationId: string;
  placeholder: string;
  surface: "white";
  enableAttach: true;
  attachAccept: string;
  attachChoices: (openChooser: (accept?: string) => void) => ReactNode;
  notice: ReactNode;
  disabled: boolean;
  maxAttachmentBytes: (file: File) => number;
  onSend: (text: string, files: File[]) => Promise<ComposerOutcome>;
  onSendVoiceNote: (file: File) => Promise<ComposerOutcome>;
  onSendSticker: (sticker: { mediaId: string | null }) => Promise<void>;
}

export interface WhatsappFooterProps {
  conversationId: string;
  composer: (setup: WhatsappComposerSetup) => ReactNode;
  onTemplate?: () => void;
  onAskQuestion?: (kind: QuestionKind) => void;
  /** A template is being filled: the composer and the card make way. */
  templateOpen?: boolean;
}

const maxBytes = (file: File) => maxBytesFor(file.type || "application/octet-stream");

function readWhen(ms: number, now: number): string {
  const when = closedWhen(ms, now);
  if (when !== "today") return when;
  return `at ${new Date(ms).toLocaleTimeString("en-US", { hour: "numeric", minute: "2-digit" })}`;
}

export function WhatsappFooter({ conversationId, composer, onTemplate, onAskQuestion, templateOpen = false }: WhatsappFooterProps) {
  const conversation = useWhatsappConversation(conversationId);
  const sender = useSender(conversation?.senderId ?? null);
  const messages = useMessageStates(conversationId);
  const contacts = useContactRows();
  const window = useWindow(conversation?.windowExpiresAt ?? null);
  const reply = useStore(replyStore, (s) => s.targets[conversationId] ?? null);
  const [sharing, setSharing] = useState(false);

  const senderId = conversation?.senderId ?? null;
  const to = conversation?.contactWaId ?? conversation?.contactE164 ?? null;
  const saved = to ? contacts.find((c) => c.number === chatNumber(to)) : undefined;
  const wait = useMemo(() => templateWaitState(messages), [messages]);
  const closedAt = window.line.kind === "closed" ? window.line.closedAt : null;
  const copy = promptCopy(wait, closedAt, promptName(saved?.firstName ?? null, conversation?.title ?? null), (ms) => readWhen(ms, window.now));
  const lineText = windowLineText(window.line, window.now);
  const usable = conversation !== null && senderId !== null && to !== null;
  const disabled = !usable || !window.open;

  useReadReceipts(newestIncomingId(messages), usable ? () => markRead(senderId!, conversationId) : null);

  const replyId = reply?.serverId ?? null;
  const done = useCallback((used: boolean) => used && replyId && replyStore.getState().clear(conversationId, replyId), [conversationId, replyId]);

  const onSend = async (text: string, files: File[]): Promise<ComposerOutcome> => {
    if (!usable) return { success: false, error: NO_CONVERSATION };
    const outcome = await sendDraft(text, files, replyId, {
      upload: (file) => uploadMedia(senderId!, file),
      send: (message, replyTo) => sendWhatsapp(senderId!, to!, message, replyTo),
    });
    done(outcome.replyUsed);
    if (outcome.success) return { success: true };
    errorToast(outcome.error ?? "Failed to send WhatsApp message");
    return { success: false, error: outcome.error, unsent: { text: outcome.unsentText, files: outcome.unsentFiles } };
  };

  const onSendVoiceNote = async (file: File): Promise<ComposerOutcome> => {
    if (!usable) return { success: false, error: NO_CONVERSATION };
    const up = await uploadMedia(senderId!, file);
    const result = up.ok ? await sendWhatsapp(senderId!, to!, { kind: "audio", file_id: up.uploaded.file_id, voice: true }, replyId) : up;
    if (!result.ok) {
      errorToast(result.error || "Failed to send voice note");
      return { success: false, error: result.error };
    }
    done(true);
    return { success: true };
  };

  const onSendSticker = async (sticker: { mediaId: string | null }) => {
    if (!usable || !sticker.mediaId) return;
    const result = await sendWhatsapp(senderId!, to!, { kind: "sticker", file_id: sticker.mediaId });
    if (!result.ok) errorToast(result.error);
  };

  const onSendContacts = async (cards: Array<{ name: string; phones: string[] }>) => {
    if (!usable) {
      errorToast(NO_CONVERSATION);
      return false;
    }
    const result = await sendWhatsapp(senderId!, to!, { kind: "contacts", contacts: cards });
    if (!result.ok) errorToast(result.error);
    return result.ok;
  };

  const business = { id: BUSINESS_CARD_ID, name: sender?.name ?? "WhatsApp", number: sender?.e164 ?? "" };
  const notice = (
    <>
      {reply ? <ReplyBar target={reply} onStop={() => replyStore.getState().clear(conversationId)} /> : null}
      {sharing ? <SharePanel business={business} contacts={contacts} onSend={onSendContacts} onClose={() => setSharing(false)} /> : null}
    </>
  );

  const setup: WhatsappComposerSetup = {
    conversationId,
    placeholder: "Message",
    surface: "white",
    enableAttach: true,
    attachAccept: "",
    attachChoices: (openChooser) => <AttachChoices openChooser={openChooser} onContact={() => setSharing(true)} onTemplate={onTemplate} onAskQuestion={onAskQuestion} />,
    notice,
    disabled,
    maxAttachmentBytes: maxBytes,
    onSend,
    onSendVoiceNote,
    onSendSticker,
  };

  const showCard = conversation !== null && !window.open && !templateOpen;
  return (
    <div data-wa-footer="" data-window={window.line.kind} className="flex shrink-0 flex-col gap-2 border-t border-line bg-surface px-3 py-2.5">
      {lineText && !templateOpen ? (
        <p data-wa-window="" className="text-center text-[12px] leading-[16px] text-fg-muted">
          {lineText}
        </p>
      ) : null}
      {showCard ? <PromptCard copy={copy} onChoose={onTemplate} /> : null}
      {/* Kept mounted while hidden so a draft survives the window closing. */}
      <div hidden={!window.open || templateOpen}>{composer(setup)}</div>
    </div>
  );
}
