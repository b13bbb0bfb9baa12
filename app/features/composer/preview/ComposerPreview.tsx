// A development page showing the composer on the stand-in's seeded
// conversations before a thread renders it: a text thread with Ada, the chat
// with Sam, and a composer with voice notes and stickers.
import { Q } from "@nozbe/watermelondb";
import { useState } from "react";
import { database, useObservableRecords, type ChatMessage, type Conversation, type SmsMessage } from "../../../lib/db";
import { chatMessagesTable, smsMessagesTable } from "../../../lib/db/schema/messages";
import { conversationsTable } from "../../../lib/db/schema/conversations";
import { useFlag } from "../../../lib/flags";
import { useProfile } from "../../../lib/profile";
import { error as showError } from "../../../ui/foundations/toastStore";
import { snippetFields } from "../../snippets";
import { sendMessage, sendSms } from "../api/send";
import { sizeText } from "../attachments";
import { Composer, type SendOutcome } from "../components/Composer";
import { sendFailureText } from "../sendFailure";

export const PREVIEW_PHONE_CONVERSATION = "conv_ada";
export const PREVIEW_TEAM_CONVERSATION = "conv_team_sam";

function useConversation(serverId: string) {
  const { records } = useObservableRecords(`preview-conv:${serverId}`, () =>
    database.get<Conversation>(conversationsTable.name).query(Q.where("server_id", serverId)).observeWithColumns(["contact_e164", "phone_number_id", "member_ids", "title"]),
  );
  return records[0] ?? null;
}

const toasted = async (outcome: Promise<SendOutcome>, kind: "message" | "voice" = "message") => {
  const result = await outcome;
  if (!result.success) showError(sendFailureText(result.error, kind));
  return result;
};

function Sent({ lines }: { lines: Array<{ id: string; body: string; extra?: string }> }) {
  if (lines.length === 0) return <p className="text-[12px] text-fg-subtle">Nothing sent yet.</p>;
  return (
    <ul aria-label="Sent" className="flex flex-col items-end gap-1">
      {lines.map((l) => (
        <li key={l.id} className="max-w-[70%] rounded-2xl bg-accent px-3 py-1.5 text-[13px] whitespace-pre-wrap text-accent-fg">
          {l.body}
          {l.extra && <span className="block text-[11px] opacity-80">{l.extra}</span>}
        </li>
      ))}
    </ul>
  );
}

function Section({ title, children }: { title: string; children: React.ReactNode }) {
  return (
    <section className="flex flex-col gap-3 rounded-xl border border-line bg-surface p-4">
      <h2 className="text-[14px] font-semibold">{title}</h2>
      {children}
    </section>
  );
}

export function ComposerPreview() {
  const profile = useProfile();
  const mmsOn = useFlag("enable_mms_web");
  const phone = useConversation(PREVIEW_PHONE_CONVERSATION);
  const team = useConversation(PREVIEW_TEAM_CONVERSATION);
  const numberId = phone?.phoneNumberId ?? null;
  const contact = phone?.contactE164 ?? null;
  const teammate = Array.isArray(team?.memberIds) ? (team.memberIds as unknown[]).find((id) => typeof id === "string" && !id.endsWith("_demo")) : null;
  const { records: texts } = useObservableRecords(contact ? `preview-sms:${contact}` : null, () =>
    database.get<SmsMessage>(smsMessagesTable.name).query(Q.where("to_e164", contact!), Q.sortBy("created_at", Q.asc)).observeWithColumns(["body", "status"]),
  );
  const { records: chats } = useObservableRecords(`preview-chat:${PREVIEW_TEAM_CONVERSATION}`, () =>
    database.get<ChatMessage>(chatMessagesTable.name).query(Q.where("conversation_id", PREVIEW_TEAM_CONVERSATION), Q.sortBy("created_at", Q.asc)).observeWithColumns(["body"]),
  );
  const [notes, setNotes] = useState<Array<{ id: string; body: string; extra: string }>>([]);

  return (
    <main className="mx-auto flex min-h-screen max-w-[760px] flex-col gap-6 bg-canvas px-6 py-8 text-fg">
      <h1 className="text-[20px] font-semibold">Composer preview</h1>
      <Section title={`Texts with ${phone?.title ?? "the seeded contact"}`}>
        <Sent lines={texts.map((t) => ({ id: t.serverId, body: t.body ?? "", extra: Array.isArray(t.media) && t.media.length ? `${t.media.length} picture(s) · ${t.status}` : (t.status ?? "") }))} />
        <Composer
          disabled={!numberId || !contact}
          conversationId={PREVIEW_PHONE_CONVERSATION}
          enableAttach={mmsOn}
          snippets={numberId ? { phoneNumberId: numberId, fields: snippetFields(phone?.title, profile?.fullName) } : null}
          onSend={(text, files) => toasted(sendSms(numberId!, contact!, text, files))}
        />
      </Section>
      <Section title="Chat with a teammate">
        <Sent lines={chats.map((c) => ({ id: c.serverId, body: c.body ?? "" }))} />
        <Composer
          surface="white"
          disabled={!teammate}
          conversationId={PREVIEW_TEAM_CONVERSATION}
          placeholder="Message your teammate"
          onSend={(text) => toasted(sendMessage(String(teammate), text))}
        />
      </Section>
      <Section title="Voice notes, stickers and any file">
        <Sent lines={notes} />
        <Composer
          surface="white"
          enableAttach
          attachAccept=""
          snippets={{ phoneNumberId: null, fields: snippetFields(null, profile?.fullName) }}
          onSend={async (text, files) => {
            setNotes((list) => [...list, { id: `n${list.length}`, body: text || "(files only)", extra: files.map((f) => `${f.name} · ${sizeText(f.size)}`).join(", ") }]);
            return { success: true };
          }}
          onSendVoiceNote={async (file) => {
            setNotes((list) => [...list, { id: `n${list.length}`, body: "Voice note", extra: `${file.name} · ${file.type} · ${sizeText(file.size)}` }]);
            return { success: true };
          }}
          onSendSticker={(sticker) => setNotes((list) => [...list, { id: `n${list.length}`, body: "Sticker", extra: sticker.url }])}
        />
      </Section>
    </main>
  );
}
