// The stand-in's side of the call window: call notes saved per call log,
// rings carrying each kind of context (fixtures `ringContexts`), and a switch
// that makes the signed-in user a member without billing or number rights.
import { randomUUID } from "node:crypto";

const ok = (data) => [200, { success: true, data }];
const fail = (status, text, code) => [status, { success: false, message: text, errors: [{ code, title: text, detail: text }] }];

/**
 * @param {{ fixtures: any, push: (message: any) => void, now: () => Date }} deps
 */
export function createCallWindowArea({ fixtures, push, now = () => new Date() }) {
  fixtures.callNotes ??= [];
  const notes = fixtures.callNotes;
  const userId = fixtures.account?.user?.id ?? "usr_demo";
  const original = {
    profile: fixtures.profile ? { ...fixtures.profile } : null,
    user: fixtures.account?.user ? { ...fixtures.account.user } : null,
    notes: notes.map((n) => ({ ...n })),
  };
  let rings = 0;
  let frames = 0;
  const announce = (change) => push({ type: "history_sync_frame", cursor: `callwin-${++frames}`, done: true, has_more: false, reset: false, changes: [change] });

  const handlers = {
    saveCallNote({ body, params }) {
      const text = typeof body?.body === "string" ? body.body : null;
      if (text === null) return fail(400, "A note needs a body", "invalid_body");
      const stamp = now().toISOString();
      let note = notes.find((n) => n.call_log_id === params.call_log_id);
      if (note) {
        note.body = text;
        note.updated_at = stamp;
        if (!note.editors.includes(userId)) note.editors.push(userId);
      } else {
        note = { id: `cn_${randomUUID()}`, call_log_id: params.call_log_id, phone_number_id: "pn_demo", body: text, editors: [userId], created_at: stamp, updated_at: stamp };
        notes.push(note);
      }
      const saved = { ...note, editors: [...note.editors] };
      // Other pages of the team see the note through sync.
      announce({ entity: "call_note", change_type: "upsert", entity_id: saved.id, payload: saved });
      return ok(saved);
    },
    deleteCallNote({ params }) {
      const index = notes.findIndex((n) => n.call_log_id === params.call_log_id);
      if (index < 0) return fail(404, "Call not found", "not_found");
      const [removed] = notes.splice(index, 1);
      announce({ entity: "call_note", change_type: "delete", entity_id: removed.id });
      return ok(null);
    },
  };

  const control = {
    // {kind, external_url, ring_id?}: a ring with one of the fixtures' contexts.
    "POST callwin/ring": (body) => {
      const entry = fixtures.ringContexts?.[body?.kind];
      if (!entry) return [400, { error: `no ring context ${body?.kind}` }];
      if (typeof body.external_url !== "string") return [400, { error: "external_url is needed" }];
      const ringId = body.ring_id ?? `ring-ctx-${++rings}-${Date.now().toString(36)}`;
      push({ type: "incoming_ring", ring_id: ringId, external_url: body.external_url, ...entry });
      return [200, { ring_id: ringId }];
    },
    // {member: true|false}: the signed-in user without (or back with) admin rights, from the next sign-in.
    "POST callwin/member": (body) => {
      const member = body?.member !== false;
      const rights = member ? { is_admin: false, is_owner: false, is_team_creator: false } : {};
      if (fixtures.profile) Object.assign(fixtures.profile, original.profile, rights);
      if (fixtures.account?.user) Object.assign(fixtures.account.user, original.user, rights, member ? { role: "member" } : {});
      return [200, { member }];
    },
    "GET callwin/notes": () => [200, { notes }],
  };

  return {
    handlers,
    control,
    reset() {
      if (fixtures.profile && original.profile) Object.assign(fixtures.profile, original.profile);
      if (fixtures.account?.user && original.user) Object.assign(fixtures.account.user, original.user);
      notes.splice(0, notes.length, ...original.notes.map((n) => ({ ...n })));
    },
  };
}
