// The stand-in's areas: each screen's routes, control actions and first-sync
// rows live in a module of its own and are listed here once, so adding an
// area touches one line of this file instead of the server.
//
// An area is `(deps) => ({ handlers?, control?, seeds?, reset? })` where
//   deps      { fixtures, push(message), startedAt, at(offsetMs), now() }
//   handlers  { [operationName]: (ctx) => [status, body] }  REST operations it answers
//   control   { "METHOD action": (body) => [status, json] }  e.g. "POST inbound" for POST /__control/inbound
//   seeds     () => changes                                  rows added to a first history sync
//   reset     () => void                                     back to the start on POST /__control/reset
//   files     { [path]: (req, res) => void }                   GET paths it serves itself (media, recordings)
//   frame     (frame, { session, send }) => boolean          page-socket frames it takes (true: taken)
//   routes    [{ name, method, path, token, errors }]           service routes outside the operation table, answered by handlers[name]
//   observe   { [operationName]: (ctx, status, body) => void }  told of every answer of an operation, whoever gave it
//   prefixes  { [pathPrefix]: (req, res, url) => Promise<void> }  every request under a path of its own (any method)
// deps also hold url(): the service's own address once it listens, and
// conversations: the one list of conversations every area seeds into and
// looks up in (conversations.mjs).
import { createContactHandlers } from "./contacts.mjs";
import { createInboxArea } from "./inbox.mjs";
import { createCommentsArea } from "./comments.mjs";
import { createThreadsArea } from "./threads.mjs";
import { createComposerArea } from "./composer.mjs";
import { createNumbersArea } from "./numbers.mjs";
import { createCallFlowArea } from "./callflow.mjs";
import { createCallWindowArea } from "./callwin.mjs";
import { createWhatsappTemplatesArea } from "./whatsapp-templates.mjs";
import { createCallPanelArea } from "./callpanel.mjs";
import { createWhatsappArea } from "./whatsapp.mjs";
import { createSoundsArea } from "./sounds.mjs";
import { createCallHistoryArea } from "./calls.mjs";
import { createSearchArea } from "./search.mjs";
import { createComplianceArea } from "./compliance.mjs";
import { createQueuesArea } from "./queues.mjs";
import { createAnalyticsArea } from "./analytics.mjs";
import { createConversationList } from "./conversations.mjs";
import { createTeamArea } from "./team.mjs";
import { createAskArea } from "./ask.mjs";
import { createTrunksArea } from "./trunks.mjs";
import { createDeveloperArea } from "./developer.mjs";
import { createBillingArea } from "./billing.mjs";
import { createAccountsArea } from "./accounts.mjs";
import { createFunnelArea } from "./funnel.mjs";
import { createReceptionistArea } from "./receptionist.mjs";
import { createReceptionistSkillsArea } from "./receptionist-skills.mjs";

export const AREAS = [
  (deps) => ({ handlers: createContactHandlers(deps) }),
  createInboxArea,
  createCommentsArea,
  createThreadsArea,
  createComposerArea,
  // Before the numbers area: its numbers join the list that area keeps for a reset.
  createCallFlowArea,
  createComplianceArea,
  createNumbersArea,
  createCallWindowArea,
  createWhatsappTemplatesArea,
  createCallPanelArea,
  createWhatsappArea,
  createSoundsArea,
  createCallHistoryArea,
  createSearchArea,
  // After the numbers area: it restores the member groups that area seeds.
  createTeamArea,
  createAskArea,
  createTrunksArea,
  createDeveloperArea,
  createBillingArea,
  createAccountsArea,
  createFunnelArea,
  createQueuesArea,
  createAnalyticsArea,
  createReceptionistArea,
  createReceptionistSkillsArea,
];

/** Builds every area and joins what they give. */
export function startAreas(deps, areas = AREAS) {
  const conversations = deps.conversations ?? createConversationList();
  // One object for every area: an area may leave a hook on it for another (the
  // WhatsApp area's rows for the inbound and delivery-state actions).
  const shared = { ...deps, conversations };
  const built = areas.map((area) => area(shared) ?? {});
  const handlers = {};
  const control = {};
  const files = {};
  const frames = built.map((area) => area.frame).filter(Boolean);
  const routes = built.flatMap((area) => area.routes ?? []);
  const observers = {};
  const prefixes = {};
  for (const area of built) {
    Object.assign(prefixes, area.prefixes ?? {});
    for (const [name, observe] of Object.entries(area.observe ?? {})) (observers[name] ??= []).push(observe);
    for (const [path, serve] of Object.entries(area.files ?? {})) {
      if (path in files) throw new Error(`two areas serve ${path}`);
      files[path] = serve;
    }
    for (const [name, handler] of Object.entries(area.handlers ?? {})) {
      if (name in handlers) throw new Error(`two areas answer ${name}`);
      handlers[name] = handler;
    }
    for (const [action, handler] of Object.entries(area.control ?? {})) {
      if (action in control) throw new Error(`two areas take control ${action}`);
      control[action] = handler;
    }
  }
  return {
    handlers,
    control,
    files,
    routes,
    conversations,
    /** Hands a page-socket frame to the areas; true once one took it. */
    frame: (frame, context) => frames.some((take) => take(frame, context) === true),
    observers,
    /** The area's handler of a path under one of the prefixes areas serve, or undefined. */
    prefixed: (pathname) => Object.entries(prefixes).find(([prefix]) => pathname.startsWith(prefix))?.[1],
    firstSyncFor: (userId) => built.find((area) => area.firstSync)?.firstSync(userId) ?? null,
    seeds: () => once(built.flatMap((area) => area.seeds?.() ?? [])),
    // The shared list empties first, so each area's reset seeds it afresh.
    reset: () => {
      conversations.clear();
      built.forEach((area) => area.reset?.());
    },
  };
}

/** A row two areas seed (a conversation both show) goes into the sync once. */
function once(changes) {
  const seen = new Set();
  return changes.filter((change) => {
    const key = `${change.entity}:${change.entity_id}`;
    if (change.entity_id === undefined || !seen.has(key)) {
      seen.add(key);
      return true;
    }
    return false;
  });
}

/** Times relative to the service's start, so seeded "2 hours ago" stays 2 hours ago. */
export function serviceClock(startedAt = Date.now()) {
  return {
    startedAt,
    at: (offsetMs) => new Date(startedAt + offsetMs).toISOString(),
  };
}
