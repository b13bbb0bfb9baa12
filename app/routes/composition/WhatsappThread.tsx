// A WhatsApp conversation beside the inbox list: the thread, its window and
// composer, and the template and question screens its "Attach" menu and
// prompt card open.
import { useMemo } from "react";
import { useStore } from "zustand";
import { homeNavStore } from "../../lib/home";
import { Composer } from "../../features/composer";
import { useContactName, useOpenContactForNumber } from "../../features/contacts";
import { contactNumberOf, ConversationThread } from "../../features/threads";
import { DraftChat, WhatsappFooter, registerTemplateRetry, useRetries, useSender, useWhatsappConversation, whatsappActions } from "../../features/whatsapp";
import { Ownership } from "./InboxThread";
import { useThreadSnippetFields } from "./threadSnippets";
import { messageThreadSeen } from "./threadSeen";
import { openAskQuestion, type QuestionKind } from "../../features/whatsapp/interactive";
import { openTemplatePicker, retryTemplate, useTemplateFlowOpen, type WhatsappTarget } from "../../features/whatsapp/templates";

const text = (value: unknown) => (typeof value === "string" && value !== "" ? value : null);

// A failed template message goes again with the fill it was sent with.
registerTemplateRetry(async (senderId, to, message) => {
  try {
    await retryTemplate({ serverId: message.serverId, senderId, to, template: message.template });
    return true;
  } catch {
    return false;
  }
});

/** Who the template and question screens send to, once the sender is known. */
function useTarget(conversationId: string | null, senderId: string | null, number: string | null, name: string | null): WhatsappTarget | null {
  const sender = useSender(senderId);
  return useMemo(
    () =>
      sender && number
        ? { conversationId, phoneNumberId: sender.phoneNumberId, sender: { id: sender.serverId, name: sender.name, wabaId: sender.wabaId || null }, customer: { number, name } }
        : null,
    [conversationId, sender, number, name],
  );
}

function screens(target: WhatsappTarget | null) {
  if (!target) return {};
  return { onTemplate: () => openTemplatePicker(target), onAskQuestion: (kind: QuestionKind) => openAskQuestion(target, kind) };
}

function WhatsappThread({ conversationId }: { conversationId: string }) {
  const conversation = useWhatsappConversation(conversationId);
  const to = conversation?.contactWaId ?? conversation?.contactE164 ?? null;
  const target = useTarget(conversationId, conversation?.senderId ?? null, to, conversation?.title ?? null);
  const templateOpen = useTemplateFlowOpen(conversationId);
  // A retry's busy state and the messages that went again redraw the thread.
  const retries = useRetries();
  const actions = whatsappActions({ conversationId, senderId: conversation?.senderId ?? null, to, contactName: conversation?.title ?? null });
  const openContact = useOpenContactForNumber();
  const fields = useThreadSnippetFields(
    conversation ? contactNumberOf({ kind: "whatsapp", contactWaId: conversation.contactWaId, contactE164: conversation.contactE164 }) : null,
    conversation?.title ?? null,
  );
  const footer = (
    <WhatsappFooter
      conversationId={conversationId}
      {...screens(target)}
      templateOpen={templateOpen}
      composer={(setup) => <Composer {...setup} snippets={{ phoneNumberId: null, fields }} />}
    />
  );
  return (
    <ConversationThread
      key={conversationId}
      conversationId={conversationId}
      footer={footer}
      headerActions={<Ownership conversationId={conversationId} />}
      whatsappActions={actions}
      hiddenEntries={retries.replaced}
      onOpenContact={openContact}
      useSeen={messageThreadSeen(conversationId)}
    />
  );
}

function WhatsappDraftThread() {
  const draft = useStore(homeNavStore, (s) => s.whatsappDraft);
  // The saved contact of the number, read live: saving it from the header's link names the chat at once.
  const e164 = draft ? `+${draft.contactWaId.replace(/\D/g, "")}` : null;
  const savedName = useContactName(e164);
  const name = savedName ?? text(draft?.name);
  const target = useTarget(null, draft?.senderId ?? null, draft?.contactWaId ?? null, name);
  const templateOpen = useTemplateFlowOpen(null);
  const openContact = useOpenContactForNumber();
  if (!draft) return null;
  return (
    <DraftChat
      key={`${draft.senderId}:${draft.contactWaId}`}
      senderId={draft.senderId}
      contactWaId={draft.contactWaId}
      name={name}
      isSaved={savedName !== null || draft.isSaved === true}
      onOpenContact={openContact}
      onTemplate={screens(target).onTemplate}
      templateOpen={templateOpen}
      onOpenConversation={(id) => homeNavStore.getState().openWhatsappConversation(id)}
    />
  );
}

/** A WhatsApp conversation with its composer, or the draft chat with a number that has none yet. */
export function whatsappThread(conversationId: string | null) {
  if (!conversationId) return <WhatsappDraftThread />;
  return <WhatsappThread key={conversationId} conversationId={conversationId} />;
}
