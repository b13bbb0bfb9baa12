import { useEffect } from "react";
import { findContactByServerId } from "../../../lib/db";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { updateContact, type ContactChanges, type ContactFieldName } from "../api/contactOperations";
import { attempt } from "../feedback";
import { closePanel } from "../frame";
import { useContactList } from "../hooks/useContacts";
import { ContactDetails } from "./ContactDetails";
import { CallMenu, MessageMenu } from "./LineMenus";
import { NotesSection } from "./NotesSection";
import { PanelFrame } from "./PanelFrame";
import { RecentActivity } from "./RecentActivity";

export function ContactPanel({ contactId }: { contactId: string }) {
  const { contacts, loaded } = useContactList();
  const contact = contacts.find((c) => c.id === contactId) ?? null;

  // Gone from the list (deleted here or by a teammate): the panel closes. The
  // row is looked up once more, since a just-created contact can be stored a
  // moment before the list shows it.
  useEffect(() => {
    if (!loaded || contact) return;
    let live = true;
    void findContactByServerId(contactId).then((row) => {
      if (live && (!row || row.isDeleted === true)) closePanel();
    });
    return () => {
      live = false;
    };
  }, [loaded, contact, contactId]);

  if (!contact) return <PanelFrame title="Contact">{null}</PanelFrame>;

  const saveField = (field: ContactFieldName, value: string | null) =>
    attempt(() => updateContact(contact.id, { [field]: value }), "Couldn't save contact");
  const saveAddress = (changes: ContactChanges) => attempt(() => updateContact(contact.id, changes), "Couldn't save contact");
  const initial = (contact.firstName.trim() || contact.name).charAt(0).toUpperCase();

  return (
    <PanelFrame title="Contact">
      <header className="flex items-start gap-3 px-2">
        <span aria-hidden className="flex size-12 shrink-0 items-center justify-center rounded-lg bg-accent-soft text-[20px] font-semibold text-accent">
          {initial}
        </span>
        <div className="flex min-w-0 flex-1 flex-col gap-1.5">
          <div className="min-w-0">
            <p className="truncate text-[16px] leading-[22px] font-semibold">{contact.name}</p>
            <p className="truncate text-[13px] text-fg-muted">{displayNumber(contact.phoneE164)}</p>
          </div>
          <div className="flex gap-2">
            <CallMenu number={contact.phoneE164} />
            <MessageMenu number={contact.phoneE164} name={contact.name} saved />
          </div>
        </div>
      </header>
      <ContactDetails values={contact} onSaveField={saveField} onSaveAddress={saveAddress} />
      <NotesSection contactId={contact.id} />
      <RecentActivity number={contact.phoneE164} name={contact.name} saved />
    </PanelFrame>
  );
}
