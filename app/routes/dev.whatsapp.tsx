// A development page opening the WhatsApp template flow and the question
// builder on the synced WhatsApp conversations, before the thread's attach
// menu offers them.
import { Q } from "@nozbe/watermelondb";
import { map } from "rxjs";
import { redirect } from "react-router";
import { tokenStore } from "../lib/api";
import { database, observeAllColumns, useObservableRecords } from "../lib/db";
import { ActionButton } from "../ui/foundations/buttons";
import { openTemplatePicker, WhatsappTemplateDialogs, type WhatsappTarget } from "../features/whatsapp/templates";
import { AskQuestionDialogHost, openAskQuestion } from "../features/whatsapp/interactive";

export async function clientLoader() {
  if (!tokenStore.hasStoredToken()) throw redirect("/login");
  return null;
}

export function meta() {
  return [{ title: "WhatsApp preview · Quillmere" }];
}

type Raw = Record<string, unknown>;
const raws = (rows: readonly { _raw: unknown }[]) => rows.map((r) => ({ ...(r._raw as Raw) }));
const str = (v: unknown) => (typeof v === "string" && v !== "" ? v : null);

function useWhatsappTargets(): WhatsappTarget[] {
  const conversations = useObservableRecords<Raw>("dev-wa-conversations", () => observeAllColumns(database.get("conversations").query(Q.where("kind", "whatsapp"))).pipe(map(raws))).records;
  const senders = useObservableRecords<Raw>("dev-wa-senders", () => observeAllColumns(database.get("whatsapp_senders").query()).pipe(map(raws))).records;
  return conversations
    .map((c): WhatsappTarget | null => {
      const sender = senders.find((s) => s.server_id === c.whatsapp_sender_id);
      if (!sender) return null;
      return {
        conversationId: String(c.server_id),
        phoneNumberId: str(sender.phone_number_id),
        sender: { id: String(sender.server_id), name: str(sender.display_name) ?? "WhatsApp", wabaId: str(sender.waba_id) },
        customer: { number: String(c.contact_wa_id ?? c.contact_e164 ?? ""), name: str(c.title) },
      };
    })
    .filter((t): t is WhatsappTarget => t !== null)
    .sort((a, b) => (a.customer.name ?? "").localeCompare(b.customer.name ?? ""));
}

export default function DevWhatsapp() {
  const targets = useWhatsappTargets();
  return (
    <main className="flex min-h-screen flex-col gap-4 bg-canvas p-6 text-fg">
      <h1 className="text-[18px] font-semibold">WhatsApp preview</h1>
      {targets.length === 0 ? <p className="text-[13px] text-fg-muted">No WhatsApp conversations synced yet.</p> : null}
      <ul className="flex flex-col gap-2">
        {targets.map((t) => (
          <li key={t.conversationId} aria-label={`${t.customer.name ?? t.customer.number} on ${t.sender.name}`} className="flex items-center gap-3 rounded-lg border border-line bg-surface px-3 py-2">
            <span className="min-w-0 flex-1 truncate text-[13px]">
              <span className="font-medium">{t.customer.name ?? t.customer.number}</span> <span className="text-fg-muted">· {t.sender.name}</span>
            </span>
            <ActionButton variant="secondary" onClick={() => openTemplatePicker(t)}>
              Template
            </ActionButton>
            <ActionButton variant="secondary" onClick={() => openAskQuestion(t, "buttons")}>
              Buttons
            </ActionButton>
            <ActionButton variant="secondary" onClick={() => openAskQuestion(t, "list")}>
              List
            </ActionButton>
            <ActionButton variant="secondary" onClick={() => openAskQuestion(t, "link")}>
              Link button
            </ActionButton>
          </li>
        ))}
      </ul>
      <WhatsappTemplateDialogs />
      <AskQuestionDialogHost />
    </main>
  );
}
