// Shared live reads of the tables the Contacts screens show.
import { createTableStore, type Contact, type PhoneNumber, type TeamUser, type WhatsappSender } from "../../../lib/db";
import { contactsTable } from "../../../lib/db/schema/contacts";
import { teamUsersTable } from "../../../lib/db/schema/teamAndUser";
import { phoneNumbersTable } from "../../../lib/db/schema/phoneNumbers";
import { whatsappSendersTable } from "../../../lib/db/schema/messages";


const columns = (t: { columns: readonly { name: string }[] }) => t.columns.map((c) => c.name);

export const contactsStore = createTableStore<Contact>(contactsTable.name, columns(contactsTable));
export const teamUsersStore = createTableStore<TeamUser>(teamUsersTable.name, columns(teamUsersTable));
export const phoneNumbersStore = createTableStore<PhoneNumber>(phoneNumbersTable.name, ["phone_number", "name", "emoji", "sms_status"]);
export const whatsappSendersStore = createTableStore<WhatsappSender>(whatsappSendersTable.name, ["e164", "display_name"]);
