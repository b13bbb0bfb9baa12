// History sync for the stand-in service's page socket: polls answered with
// scripted frames (or, without a script, one final frame holding the
// fixtures' entities on a first poll, and the live frames pushed after the
// poll's cursor on a later one), acknowledgements recorded, the reconcile
// exchange, and typing relayed between pages (presence is pushed through the
// control routes).

/** A "$a.b" text names a fixture by its path. */
function resolveRef(value, fixtures) {
  if (typeof value !== "string" || !value.startsWith("$")) return value;
  return value
    .slice(1)
    .split(".")
    .reduce((at, key) => (at == null ? undefined : at[key]), fixtures);
}

/**
 * The entities the early screens need, as upserts of a first sync;
 * `profilePatch` holds the profile changes made since the start.
 */
export function initialChanges(fixtures, { profilePatch = {} } = {}) {
  const account = fixtures.account ?? {};
  const user = account.user ?? {};
  const upsert = (entity, payload, entityId = payload.id) => ({ entity, change_type: "upsert", entity_id: entityId, payload });
  const changes = [];
  const numbers = fixtures.phoneNumbers ?? (account.phoneNumber ? [account.phoneNumber] : []);
  // The list also holds numbers other accounts bought: those are their teams'.
  const team = account.team?.id;
  for (const ref of numbers) {
    const number = resolveRef(ref, fixtures);
    if (!team || !number?.team_id || number.team_id === team) changes.push(upsert("phone_number", number));
  }
  for (const member of fixtures.teamUsers ?? []) changes.push(upsert("team_user", member));
  for (const sender of fixtures.whatsappSenders ?? []) changes.push(upsert("whatsapp_sender", sender));
  for (const queue of fixtures.callQueues ?? []) changes.push(upsert("call_queue", queue));
  for (const contact of fixtures.contacts ?? []) changes.push(upsert("contact", contact));
  for (const note of fixtures.contactNotes ?? []) changes.push(upsert("contact_note", note));
  for (const call of fixtures.callLogs ?? []) changes.push(upsert("call_log", call));
  for (const tone of fixtures.ringTones ?? []) changes.push(upsert("ring_tone", tone));
  // The same record GET /users/profile answers, changes included, so the
  // signed-in user has one profile whichever answer arrives last.
  if (user.id && fixtures.profile) {
    changes.push(upsert("profile", { ...fixtures.profile, ...profilePatch }, user.id));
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
 * @param {{ fixtures: any, send: (connection: any, message: any) => void, broadcast: (message: any, except?: any) => void, seeds?: () => any[], firstSyncFor?: (userId: string) => any[] | null, profilePatch?: () => Record<string, unknown> }} deps
 *   firstSyncFor: the first sync of a user the fixtures are not about (another account), else null.
 */
export function createHistorySync({ fixtures, send, broadcast, seeds = () => [], firstSyncFor = () => null, profilePatch = () => ({}) }) {
  /** Frames answered to the next polls, each poll taking the next run (a list of frames). */
  let scripted = [];
  let drifted = [];
  let repair = [];
  const acks = [];
  let cursorCount = 0;
  // Every cursor handed out, in order: the live frames pushed (kept with whom
  // they were for) and the cursors of poll answers. A poll with a cursor gets
  // the live frames pushed after it again, as the service sends every change
  // after the cursor it is given: a page that reloaded before its copy
  // reached the disk, or whose socket was down, misses nothing.
  const feed = [];
  const FEED_LIMIT = 2000;
  const remember = (entry) => {
    feed.push(entry);
    if (feed.length > FEED_LIMIT) feed.shift();
  };

  const nextCursor = () => `cur-${++cursorCount}`;

  /** The live frames for this page pushed after `cursor`; none for a cursor the feed does not know. */
  function missedSince(connection, cursor) {
    let at = -1;
    for (let i = feed.length - 1; i >= 0; i -= 1) {
      if (feed[i].cursor === cursor) {
        at = i;
        break;
      }
    }
    if (at < 0) return [];
    const userId = connection.session?.userId ?? null;
    return feed.slice(at + 1).filter((entry) => entry.frame && (entry.userId === null || entry.userId === userId));
  }

  function firstChanges(connection) {
    return firstSyncFor(connection.session?.userId) ?? [...initialChanges(fixtures, { profilePatch: profilePatch() }), ...seeds()];
  }

  function answerPoll(connection, frame) {
    const run = scripted.shift();
    if (!run && typeof frame.cursor === "string") {
      for (const { frame: missed } of missedSince(connection, frame.cursor)) send(connection, missed);
    }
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
      const answer = { type: "history_sync_frame", cursor: nextCursor(), done: true, has_more: false, reset: false, changes: [], ...item };
      remember({ cursor: answer.cursor, frame: null, userId: null });
      send(connection, answer);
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
    /** Notes a live history-sync frame pushed to the pages (to one user's pages when `userId` is given). */
    pushed(message, userId = null) {
      if (message?.type === "history_sync_frame") remember({ cursor: message.cursor ?? null, frame: { ...message }, userId });
    },
  };
}
