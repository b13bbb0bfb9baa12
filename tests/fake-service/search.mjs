// The stand-in's search and banner area: texts for the search palette to
// find, the team's verification left "waived" (so the home shows its banner)
// with the documents state the banner and the demo's onboarding status read,
// and a control action that changes it live. A compliance submission puts the
// documents in review (the compliance area calls the hook left on deps).

const ok = (data) => [200, { success: true, data }];
const upsert = (entity, payload, entityId = payload.id) => ({ entity, change_type: "upsert", entity_id: entityId, payload });
const MINUTE = 60_000;
const DOCUMENT_STATES = new Set(["not_asked", "owed", "in_review", "waived", "approved"]);

/**
 * @param {{ fixtures: any, push: (message: any) => void, at: (offsetMs: number) => string }} deps
 */
export function createSearchArea(deps) {
  const { fixtures, push, at } = deps;
  const seed = fixtures.search ?? {};
  const teamId = fixtures.account?.team?.id ?? "team_demo";
  const number = fixtures.account?.phoneNumber ?? { id: "pn_demo", e164_number: "+15550100100" };
  const state = { documents: seed.verification?.documents ?? "approved", frames: 0 };

  // The demo team's documents and country, for the onboarding status the accounts area answers.
  deps.demoVerification = { documents: () => state.documents, country: seed.verification?.country ?? null };

  const verification = () => ({ id: teamId, team_id: teamId, documents: state.documents });

  function text(t) {
    const inbound = t.direction === "inbound";
    const created = at(-(t.ago_minutes ?? 60) * MINUTE);
    return {
      id: t.id,
      phone_number_id: number.id,
      direction: t.direction,
      sender: inbound ? "contact" : "user",
      from_e164: inbound ? t.from_e164 : number.e164_number,
      to_e164: inbound ? number.e164_number : t.from_e164,
      body: t.body,
      status: inbound ? "received" : "delivered",
      created_at: created,
      updated_at: created,
    };
  }

  // A text the palette opens needs its conversation, as every text has one.
  function conversationOf(t, record) {
    return {
      id: t.conversation_id,
      kind: "phone",
      team_id: teamId,
      folder_id: "fld_inbox_open",
      assignee_id: null,
      phone_number_id: number.id,
      contact_e164: t.from_e164,
      last_item_at: record.created_at,
      last_item_kind: "sms_message",
      last_item_id: record.id,
      last_item: { direction: record.direction, body: record.body },
      created_at: record.created_at,
      updated_at: record.created_at,
    };
  }

  function seededTexts() {
    return (seed.texts ?? []).flatMap((t) => {
      const record = text(t);
      return t.conversation_id ? [upsert("sms_message", record), upsert("conversation", conversationOf(t, record))] : [upsert("sms_message", record)];
    });
  }

  const handlers = {};

  deps.onComplianceSubmitted = () => {
    state.documents = "in_review";
    push({ type: "history_sync_frame", cursor: `search-${++state.frames}`, done: true, has_more: false, reset: false, changes: [upsert("verification", verification(), teamId)] });
  };

  const control = {
    /** Sets the team's documents state: {documents: "waived" | "approved" | ...}; the pages hear it through history sync. */
    "POST search/verification": (body) => {
      if (!DOCUMENT_STATES.has(body?.documents)) return [400, { error: `documents is one of ${[...DOCUMENT_STATES].join(", ")}` }];
      state.documents = body.documents;
      push({ type: "history_sync_frame", cursor: `search-${++state.frames}`, done: true, has_more: false, reset: false, changes: [upsert("verification", verification(), teamId)] });
      return [200, { documents: state.documents }];
    },
  };

  return {
    handlers,
    control,
    seeds: () => [upsert("verification", verification(), teamId), ...seededTexts()],
    reset() {
      state.documents = seed.verification?.documents ?? "approved";
    },
  };
}
