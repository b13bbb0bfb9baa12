// The stand-in's compliance area: the records a team gives regulators once
// (compliance-records.mjs), the pool of numbers for sale
// (compliance-pool.mjs), sender IDs and the US texting registration
// (compliance-texting.mjs), and the lines that show them: a US line waiting
// on the registration and two Australian lines that send under a sender ID,
// with a conversation each (the held London number is the numbers area's).
import { conversationChange, createConversationList } from "./conversations.mjs";
import { createComplianceRecords } from "./compliance-records.mjs";
import { createPool } from "./compliance-pool.mjs";
import { createTexting } from "./compliance-texting.mjs";
import { otherTeamAccountOfRequest } from "./accounts.mjs";

const upsert = (entity, payload, entityId = payload.id) => ({ entity, change_type: "upsert", entity_id: entityId, payload });
const copy = (v) => structuredClone(v);
const MINUTE = 60_000;

/**
 * @param {{ fixtures: any, push: (m: any) => void, at: (ms: number) => string, now?: () => Date, conversations?: any }} deps
 */
export function createComplianceArea(deps) {
  const { fixtures, push, at, now = () => new Date() } = deps;
  const conversations = deps.conversations ?? createConversationList();
  const seed = fixtures.compliance ?? {};
  const teamId = fixtures.account?.team?.id ?? "team_demo";
  // Only the demo team's submission moves its documents (the accounts area keeps other teams').
  const records = createComplianceRecords({ fixtures, now, onSubmit: (iso, ctx) => otherTeamAccountOfRequest(fixtures, ctx) === null && deps.onComplianceSubmitted?.(iso) });
  // The billing area says whether a card is on file (built alone: there is one).
  const hasCard = () => (typeof deps.billingHasCard === "function" ? deps.billingHasCard() : true);
  const pool = createPool({ fixtures, push, now, hasCard, checkOf: records.check });
  const texting = createTexting({ fixtures, push, now, at });

  // The lines join the shared number list once, before the numbers area keeps it for a reset.
  fixtures.phoneNumbers ??= [];
  for (const n of seed.numbers ?? []) if (!fixtures.phoneNumbers.some((x) => x?.id === n.id)) fixtures.phoneNumbers.push(copy(n));

  const line = (id) => fixtures.phoneNumbers.find((n) => n?.id === id) ?? null;
  let seeded = [];
  function seedConversations() {
    seeded = (seed.conversations ?? []).map((c) => {
      const number = line(c.phone_number_id);
      const created = at(-(c.ago_minutes ?? 60) * MINUTE);
      const text = {
        id: `sms_${c.id}`,
        phone_number_id: c.phone_number_id,
        direction: "inbound",
        sender: "contact",
        from_e164: c.contact_e164,
        to_e164: number?.phone_number ?? "",
        body: c.body,
        status: "received",
        created_at: created,
        updated_at: created,
      };
      const record = conversations.seed({
        id: c.id,
        kind: "phone",
        team_id: teamId,
        folder_id: "fld_inbox_open",
        assignee_id: null,
        phone_number_id: c.phone_number_id,
        contact_e164: c.contact_e164,
        last_item_at: created,
        last_item_kind: "sms_message",
        last_item_id: text.id,
        last_item: { direction: "inbound", body: c.body },
        created_at: created,
        updated_at: created,
      });
      return { record, text };
    });
  }
  seedConversations();

  const handlers = {
    ...records.handlers,
    ...pool.handlers,
    ...texting.handlers,
    checkComplianceForNumber: ({ params }) => {
      const offer = pool.offer(params.offer_id);
      if (!offer) return [404, { success: false, message: "Offer not found", errors: [{ code: "not_found", title: "Offer not found", detail: "Offer not found" }] }];
      return [200, { success: true, data: records.check(pool.isoOf(offer.e164) ?? "", "local") }];
    },
  };

  return {
    handlers,
    control: {
      ...records.control,
      ...texting.control,
    },
    seeds: () => [...seeded.flatMap(({ record, text }) => [upsert("sms_message", text), conversationChange(record)]), ...texting.seeds()],
    reset() {
      records.reset();
      pool.reset();
      texting.reset();
      seedConversations();
    },
  };
}
