// History sync for the stand-in service's page socket: polls answered with
// scripted frames (or, without a script, one final frame holding the
// fixtures' entities on a first poll), acknowledgements recorded, the
// reconcile exchange, and typing relayed between pages (presence is pushed
// through the control routes).

/** A "$a.b" text names a fixture by its path. */
function resolveRef(value, fixtures) {
  if (typeof value !== "string" || !value.startsWith("$")) return value;
  return value
    .slice(1)
    .split(".")
    .reduce((at, key) => (at == null ? undefined : at[key]), fixtures);
}

/** The entities the early screens need, as upserts of a first sync. */
export function initialChanges(fixtures) {
  const account = fixtures.account ?? {};
  const user = account.user ?? {};
  const upsert = (entity, payload, entityId = payload.id) => ({ entity, change_type: "upsert", entity_id: entityId, payload });
  const changes = [];
  const numbers = fixtures.phoneNumbers ?? (account.phoneNumber ? [account.phoneNumber] : []);
  for (const number of numbers) changes.push(upsert("phone_number", resolveRef(number, fixtures)));
  for (const member of fixtures.teamUsers ?? []) changes.push(upsert("team_user", member));
  for (const sender of fixtures.whatsappSenders ?? []) changes.push(upsert("whatsapp_sender", sender));
  for (const queue of fixtures.callQueues ?? []) changes.push(upsert("call_queue", queue));
  for (const contact of fixtures.contacts ?? []) changes.push(upsert("contact", contact));
  for (const note of fixtures.contactNotes ?? []) changes.push(upsert("contact_note", note));
  for (const call of fixtures.callLogs ?? []) changes.push(upsert("call_log", call));
  for (const tone of fixtures.ringTones ?? []) changes.push(upsert("ring_tone", tone));
  // The same record GET /users/profile answers, so the signed-in user has one
  // profile whichever answer arrives last.
  if (user.id && fixtures.profile) {
    changes.push(upsert("profile", fixtures.profile, user.id));
  } else if (user.id) {
    changes.push(
      upsert(
        "profile",
        {
          full_name: [user.first_name, user.last_name].filter(Boolean).join(" ") || null,
          email: user.email ?? null,
          is_admin: user.role === "admin" || user.role === "owner",
          is_owner: user.role === "owner",
          is_team_creator: user.role === "owner",
        },
        user.id,
      ),
    );
  }
  return changes;
}

/**
 * @param {{ fixtures: any, send: (connection: any, message: any) => void, broadcast: (message: any, except?: any) => void, seeds?: () => any[], firstSyncFor?: (userId: string) => any[] | null }} deps
 *   firstSyncFor: the first sync of a user the fixtures are not about (another account), else null.
 */
export function createHistorySync({ fixtures, send, broadcast, seeds = () => [], firstSyncFor = () => null }) {
  /** Frames answered to the next polls, each poll taking the next run (a list of frames). */
  let scripted = [];
  let drifted = [];
  let repair = [];
  const acks = [];
  let cursorCount = 0;

  const nextCursor = () => `cur-${++cursorCount}`;

  function firstChanges(connection) {
    return firstSyncFor(connection.session?.userId) ?? [...initialChanges(fixtures), ...seeds()];
  }

  function answerPoll(connection, frame) {
    const run = scripted.shift();
    const frames = run ?? [
      {
        cursor: nextCursor(),
        done: true,
        has_more: false,
        reset: false,
        changes: frame.cursor === null || frame.cursor === undefined ? firstChanges(connection) : [],
      },
    ];
    for (const item of frames) {
      send(connection, { type: "history_sync_frame", cursor: nextCursor(), done: true, has_more: false, reset: false, changes: [], ...item });
    }
  }

  return {
    /** Handles a page's frame; true when it was a history-sync or typing frame. */
    handle(connection, frame) {
      switch (frame.type) {
        case "history_sync_poll":
          answerPoll(connection, frame);
          return true;
        case "history_sync_ack":
          acks.push(frame.cursor);
          return true;
        case "history_sync_reconcile_summary":
          send(connection, { type: "history_sync_reconcile_digest", drifted });
          return true;
        case "history_sync_reconcile":
          send(connection, { type: "history_sync_reconcile_result", changes: repair, done: true });
          return true;
        case "typing":
          // The other pages see the typist.
          broadcast(
            { type: "typing", conversation_id: frame.conversation_id, typist_id: connection.session.userId, stopped: frame.stopped === true },
            connection,
          );
          return true;
        default:
          return false;
      }
    },
    /** Scripts the answers to the next polls: a list of runs, each a list of frame fields. */
    script(runs) {
      scripted = runs.map((run) => [...run]);
    },
    /** What the next reconcile summary is answered with, and the repair changes after it. */
    setReconcile(next) {
      drifted = next.drifted ?? [];
      repair = next.changes ?? [];
    },
    acks: () => [...acks],
  };
}
