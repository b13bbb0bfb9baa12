// The cards "Share a contact" sends: the business card first when ticked,
// then the ticked contacts in list order.

export interface ShareContact {
  id: string;
  name: string;
  number: string;
}

export const BUSINESS_CARD_ID = "business-card";

export function contactCards(business: ShareContact, contacts: readonly ShareContact[], ticked: ReadonlySet<string>): Array<{ name: string; phones: string[] }> {
  const picked = [...(ticked.has(BUSINESS_CARD_ID) ? [business] : []), ...contacts.filter((c) => ticked.has(c.id))];
  return picked.map((c) => ({ name: c.name, phones: [c.number] }));
}

export const sendContactsLabel = (count: number) => (count > 1 ? `Send ${count} contacts` : "Send contact");
