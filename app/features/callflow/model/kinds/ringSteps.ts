// Steps that ring someone: Ring, Last agent, Call queue and Forward.
import { readRingTargets, ringTargetForWrite, ringTargetKey, RING_STRATEGIES, type RingTarget } from "../../../../lib/numbers/numberDetail";
import { dialledE164 } from "../../../../lib/phone/dialledNumber";
import { boolOf, choiceOf, filledText, intOf, known, textOf, type Fields } from "../fields";
import type { StepData } from "../stepData";
import { only, target, type StepKind } from "./kind";

const STICKY_FAILURES = ["fallthrough", "endcall"] as const;
const AGENT_SOURCES = ["last_answered", "assignee", "assignee_else_last_answered"] as const;
const AGENT_SCOPES = ["this_number", "all_numbers"] as const;
const WHEN_BUSY = ["skip", "ring"] as const;

/** The targets in list order, in the shape the service takes, each key once. */
export function stepTargets(value: unknown): RingTarget[] {
  if (!Array.isArray(value)) return [];
  const seen = new Set<string>();
  const out: RingTarget[] = [];
  for (const t of readRingTargets(value)) {
    const key = ringTargetKey(t);
    if (seen.has(key)) continue;
    seen.add(key);
    const timeout = Number.isInteger(t.ring_timeout_seconds) ? t.ring_timeout_seconds : null;
    out.push(ringTargetForWrite({ ...t, ring_timeout_seconds: timeout }));
  }
  return out;
}

/** The forward number in E.164, read as typed: only a number given with its country counts. */
export const forwardNumber = (data: StepData): string | null => {
  const typed = textOf(data.phoneNumber);
  return typed && typed.trim().startsWith("+") ? dialledE164(typed.trim(), null) : null;
};

export const ring: StepKind = {
  type: "ring",
  title: "Ring",
  subtitle: "Ring your team to answer the call.",
  tone: "green",
  stepType: "ring",
  branches: () => only("no_answer", "If no answer"),
  compile(data, targets) {
    const list = stepTargets(data.targets);
    if (list.length === 0) return null;
    return {
      targets: list,
      ring_strategy: choiceOf(data.ringStrategy, RING_STRATEGIES) ?? "simultaneous",
      ring_timeout_seconds: intOf(data.ringTimeoutSeconds) ?? 20,
      ringback_sound_id: textOf(data.ringbackSoundId),
      sticky_agent: boolOf(data.stickyAgent) ?? false,
      sticky_agent_on_failure: choiceOf(data.stickyOnFailure, STICKY_FAILURES) ?? "fallthrough",
      no_answer_node_id: target(targets, "no_answer"),
    };
  },
  readBack: (c) => ({
    data: known(
      { kind: "ring", targets: stepTargets(c.targets) },
      {
        ringStrategy: choiceOf(c.ring_strategy, RING_STRATEGIES),
        ringTimeoutSeconds: intOf(c.ring_timeout_seconds),
        ringbackSoundId: textOf(c.ringback_sound_id),
        stickyAgent: boolOf(c.sticky_agent),
        stickyOnFailure: choiceOf(c.sticky_agent_on_failure, STICKY_FAILURES),
      },
    ) as StepData,
    branches: known({}, { no_answer: textOf(c.no_answer_node_id) }) as Record<string, string>,
  }),
};

export const lastAgent: StepKind = {
  type: "last_agent",
  title: "Last agent",
  subtitle: "Ring their last agent first",
  tone: "green",
  stepType: "last_agent",
  branches: (data) =>
    data.separateExits === true
      ? [
          { key: "no_agent", label: "If no agent found" },
          { key: "no_answer", label: "If they don't answer" },
        ]
      : only("no_answer", "If not reached"),
  compile(data, targets) {
    const noAnswer = target(targets, "no_answer");
    return {
      source: choiceOf(data.source, AGENT_SOURCES) ?? "last_answered",
      scope: choiceOf(data.scope, AGENT_SCOPES) ?? "this_number",
      window_days: intOf(data.windowDays) ?? 30,
      ring_timeout_seconds: intOf(data.ringTimeoutSeconds) ?? 20,
      ringback_sound_id: textOf(data.ringbackSoundId),
      when_busy: choiceOf(data.whenBusy, WHEN_BUSY) ?? "skip",
      // An emptied announcement is no announcement, not a blank one.
      announcement: filledText(data.announcement),
      announcement_voice_id: textOf(data.announcementVoiceId),
      no_agent_node_id: data.separateExits === true ? target(targets, "no_agent") : noAnswer,
      no_answer_node_id: noAnswer,
    };
  },
  readBack(c: Fields) {
    const noAgent = textOf(c.no_agent_node_id);
    const noAnswer = textOf(c.no_answer_node_id);
    const separate = noAgent !== noAnswer;
    return {
      data: known(
        { kind: "last_agent", separateExits: separate },
        {
          source: choiceOf(c.source, AGENT_SOURCES),
          scope: choiceOf(c.scope, AGENT_SCOPES),
          windowDays: intOf(c.window_days),
          ringTimeoutSeconds: intOf(c.ring_timeout_seconds),
          ringbackSoundId: textOf(c.ringback_sound_id),
          whenBusy: choiceOf(c.when_busy, WHEN_BUSY),
          announcement: filledText(c.announcement),
          announcementVoiceId: textOf(c.announcement_voice_id),
        },
      ) as StepData,
      branches: known({}, { no_agent: separate ? noAgent : null, no_answer: noAnswer }) as Record<string, string>,
    };
  },
};

export const callQueue: StepKind = {
  type: "call_queue",
  title: "Call queue",
  subtitle: "Hold callers and ring a queue",
  tone: "green",
  stepType: "call_queue",
  branches: () => [
    { key: "no_agents", label: "If no agents" },
    { key: "max_wait", label: "If they wait too long" },
    { key: "queue_full", label: "If the queue is full" },
  ],
  compile(data, targets) {
    const queueId = textOf(data.callQueueId);
    if (!queueId) return null;
    return {
      call_queue_id: queueId,
      no_agents_node_id: target(targets, "no_agents"),
      max_wait_node_id: target(targets, "max_wait"),
      full_node_id: target(targets, "queue_full"),
    };
  },
  readBack: (c) => ({
    data: known({ kind: "call_queue" }, { callQueueId: textOf(c.call_queue_id) }) as StepData,
    branches: known({}, { no_agents: textOf(c.no_agents_node_id), max_wait: textOf(c.max_wait_node_id), queue_full: textOf(c.full_node_id) }) as Record<string, string>,
  }),
};

export const forward: StepKind = {
  type: "forward",
  title: "Forward",
  subtitle: "Forward to another number",
  tone: "green",
  stepType: "forward",
  branches: () => only("no_answer", "If no answer"),
  compile(data, targets) {
    const number = forwardNumber(data);
    if (!number) return null;
    return { phone_number: number, ring_timeout_seconds: intOf(data.ringTimeoutSeconds) ?? 20, no_answer_node_id: target(targets, "no_answer") };
  },
  readBack: (c) => ({
    data: known({ kind: "forward" }, { phoneNumber: textOf(c.phone_number), ringTimeoutSeconds: intOf(c.ring_timeout_seconds) }) as StepData,
    branches: known({}, { no_answer: textOf(c.no_answer_node_id) }) as Record<string, string>,
  }),
};
