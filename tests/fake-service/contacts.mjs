// The stand-in's address book: contacts and their notes kept in the fixtures'
// own lists (so a later first sync sees every change), answered by the nine
// contact operations. An import applies its duplicate rule and tells the
// pages about the contacts it touched through a live history-sync frame.
import { randomUUID } from "node:crypto";

const E164 = /^\+[1-9]\d{6,14}$/;
const CONTACT_FIELDS = [
  "first_name",
  "last_name",
  "phone_e164",
  "email",
  "website",
  "company",
  "job_title",
  "notes",
  "address_street",
  "address_city",
  "address_state",
  "address_postal_code",
  "address_country",
];
const PAGE = 100;

const ok = (data) => [200, { success: true, data }];
const fail = (status, text, code) => [status, { success: false, message: text, errors: [{ code, title: text, detail: text }] }];
const text = (v) => (typeof v === "string" ? v : null);
const named = (c) => `${c.first_name ?? ""} ${c.last_name ?? ""}`.trim() !== "";

/**
 * @param {{ fixtures: any, push: (message: any) => void, now?: () => Date }} deps
 */
export function createContactHandlers({ fixtures, push, now = () => new Date() }) {
  fixtures.contacts ??= [];
  fixtures.contactNotes ??= [];
  const contacts = fixtures.contacts;
  const notes = fixtures.contactNotes;
  const teamId = fixtures.account?.team?.id ?? "team_demo";
  const userId = fixtures.account?.user?.id ?? "usr_demo";
  let frames = 0;

  const find = (id) => contacts.find((c) => c.id === id && c.is_deleted !== true) ?? null;
  const stamp = () => now().toISOString();
  const remove = (list, item) => list.splice(list.indexOf(item), 1);

  function announce(changed) {
    if (changed.length === 0) return;
    push({
      type: "history_sync_frame",
      cursor: `contacts-${++frames}`,
      done: true,
      has_more: false,
      reset: false,
      changes: changed.map((c) => ({ entity: "contact", change_type: "upsert", entity_id: c.id, payload: c })),
    });
  }

  function newContact(fields) {
    const at = stamp();
    const contact = { id: `ct_${randomUUID()}`, team_id: teamId, created_by_user_id: userId, created_at: at, updated_at: at, is_deleted: false };
    for (const f of CONTACT_FIELDS) contact[f] = text(fields[f]) ?? (f === "first_name" || f === "last_name" ? "" : null);
    contacts.push(contact);
    return contact;
  }

  return {
    listTeamContacts({ url }) {
      const live = contacts.filter((c) => c.is_deleted !== true);
      const length = Math.max(1, Math.min(500, Number(url.searchParams.get("length")) || PAGE));
      const anchor = url.searchParams.get("anchor");
      const start = anchor && /^o:\d+$/.test(anchor) ? Number(anchor.slice(2)) : 0;
      const page = live.slice(start, start + length);
      const next = start + length < live.length ? `o:${start + length}` : null;
      return ok({ contacts: page, next_anchor: next });
    },
    createTeamContact({ body, route }) {
      if (!body || typeof body.first_name !== "string" || typeof body.phone_e164 !== "string" || !E164.test(body.phone_e164)) {
        return fail(400, route.errors[400], "invalid_request");
      }
      return ok(newContact(body));
    },
    updateTeamContact({ body, params, route }) {
      const contact = find(params.contact_id);
      if (!contact) return fail(404, route.errors[404], "not_found");
      if (!body || typeof body !== "object") return fail(400, route.errors[400], "invalid_request");
      for (const [key, value] of Object.entries(body)) {
        if (!CONTACT_FIELDS.includes(key) || (value !== null && typeof value !== "string")) return fail(400, route.errors[400], "invalid_request");
        if (key === "phone_e164" && (value === null || !E164.test(value))) return fail(400, route.errors[400], "invalid_request");
      }
      Object.assign(contact, body, { updated_at: stamp() });
      return ok(contact);
    },
    deleteTeamContact({ params, route }) {
      const contact = find(params.contact_id);
      if (!contact) return fail(404, route.errors[404], "not_found");
      remove(contacts, contact);
      return ok({ id: contact.id });
    },
    deleteTeamContacts({ body, route }) {
      if (!body || !Array.isArray(body.ids)) return fail(400, route.errors[400], "invalid_request");
      let deleted = 0;
      for (const id of body.ids) {
        const contact = find(id);
        if (contact) {
          remove(contacts, contact);
          deleted += 1;
        }
      }
      return ok({ deleted });
    },
    createContactNote({ body, params, route }) {
      if (!find(params.contact_id)) return fail(404, route.errors[404], "not_found");
      if (!body || typeof body.body !== "string" || body.body.trim() === "") return fail(400, route.errors[400], "invalid_request");
      const at = stamp();
      const note = { id: `cn_${randomUUID()}`, contact_id: params.contact_id, team_id: teamId, author_user_id: userId, title: text(body.title), body: body.body, edited_at: null, created_at: at, updated_at: at };
      notes.push(note);
      return ok(note);
    },
    updateContactNote({ body, params, route }) {
      const note = notes.find((n) => n.id === params.note_id && n.contact_id === params.contact_id);
      if (!note) return fail(404, route.errors[404], "not_found");
      if (note.author_user_id !== userId) return fail(403, route.errors[403], "forbidden");
      if (!body || typeof body.body !== "string" || body.body.trim() === "") return fail(400, route.errors[400], "invalid_request");
      const at = stamp();
      Object.assign(note, { title: text(body.title), body: body.body, edited_at: at, updated_at: at });
      return ok(note);
    },
    deleteContactNote({ params, route }) {
      const note = notes.find((n) => n.id === params.note_id && n.contact_id === params.contact_id);
      if (!note) return fail(404, route.errors[404], "not_found");
      if (note.author_user_id !== userId) return fail(403, route.errors[403], "forbidden");
      remove(notes, note);
      return ok({ id: note.id });
    },
    importTeamContacts({ body, route }) {
      if (!body || !Array.isArray(body.rows) || typeof body.name !== "string") return fail(400, route.errors[400], "invalid_request");
      const rule = body.duplicate_rule ?? "skip";
      let created = 0;
      let updated = 0;
      let skipped = 0;
      const problems = [];
      const changed = [];
      for (const row of body.rows) {
        if (typeof row?.phone_e164 !== "string" || !E164.test(row.phone_e164)) {
          problems.push({ line: Number(row?.line) || 0, value: String(row?.phone_e164 ?? ""), reason: "The number isn't a real phone number" });
          continue;
        }
        const existing = contacts.find((c) => c.is_deleted !== true && c.phone_e164 === row.phone_e164 && named(c));
        if (!existing) {
          changed.push(newContact(row));
          created += 1;
        } else if (rule === "skip") {
          skipped += 1;
        } else {
          for (const f of CONTACT_FIELDS) {
            const value = text(row[f]);
            if (value === null || value === "") continue;
            if (rule === "overwrite" || existing[f] === null || existing[f] === undefined || existing[f] === "") existing[f] = value;
          }
          existing.updated_at = stamp();
          changed.push(existing);
          updated += 1;
        }
      }
      announce(changed);
      return ok({ name: body.name, created, updated, skipped, problems });
    },
  };
}
