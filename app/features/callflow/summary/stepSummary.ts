// The summary each step's card shows: a headline, what the step works on
// (a clip, people, a week, a step, a quote), a line of facts, and what is
// still missing. Pure: the team data comes in through the context.
import { own } from "../../../lib/lookup";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { filledText, intOf, textOf } from "../model/fields";
import { forwardNumber, stepTargets } from "../model/kinds/ringSteps";
import { weekFromDays } from "../model/stepHours";
import type { StepData, StepKindType } from "../model/stepData";
import { hoursText, openFlags } from "./hoursText";
import type { FlowSummaryContext, StepSummary, SummaryPerson, SummarySubject } from "./types";

const facts = (...parts: Array<string | null | undefined | false>): string | null => {
  const kept = parts.filter((p): p is string => typeof p === "string" && p !== "");
  return kept.length > 0 ? kept.join(" · ") : null;
};
const summary = (headline: string, subject: SummarySubject | null = null, fact: string | null = null): StepSummary => ({ headline, subject, facts: fact, missing: null });
const incomplete = (headline: string, missing: string): StepSummary => ({ headline, subject: null, facts: null, missing });

/** 8.4 → "0:08", 95 → "1:35". */
export function clipLength(seconds: unknown): string | null {
  if (typeof seconds !== "number" || !Number.isFinite(seconds) || seconds < 0) return null;
  const s = Math.round(seconds);
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, "0")}`;
}

/** "America/New_York" → "New York". */
export const zoneCity = (identifier: string): string => (identifier.split("/").at(-1) ?? identifier).replace(/_/g, " ");

const quoted = (text: string) => `“${text}”`;

function sourceLine(data: StepData, ctx: FlowSummaryContext): string {
  if (data.playSource === "upload") return "Uploaded clip";
  if (data.playSource === "sound_store") return "From the Sound Store";
  const voice = ctx.voiceName(textOf(data.voiceId));
  return voice ? `Text to speech · ${voice}` : "Text to speech";
}

function clip(data: StepData, ctx: FlowSummaryContext): SummarySubject | null {
  const soundId = textOf(data.soundId);
  if (!soundId) return null;
  const tts = data.playSource === undefined || data.playSource === "tts";
  const message = tts ? filledText(data.message) : null;
  const words = message ? quoted(message) : (filledText(data.soundName) ?? ctx.soundName(soundId) ?? "Clip");
  return { type: "clip", words, length: clipLength(data.soundDuration) };
}

const plural = (n: number, one: string, many: string) => (n === 1 ? `1 ${one}` : `${n} ${many}`);
const ORDER: Record<string, string> = { simultaneous: "all at once", sequential: "in order", random: "in any order" };
const AGENT_SOURCE: Record<string, string> = {
  last_answered: "Whoever last answered",
  assignee: "Their assignee",
  assignee_else_last_answered: "Their assignee, else last to answer",
};

function ringSummary(data: StepData, ctx: FlowSummaryContext): StepSummary {
  const targets = stepTargets(data.targets);
  if (targets.length === 0) return incomplete("Nobody to ring yet", "Add a teammate or a team");
  const views = targets.map((t) => ctx.target(t));
  const people: SummaryPerson[] = views.slice(0, 3).map((v, i) => ({
    key: `${targets[i]!.kind}:${i}`,
    name: v.picture.kind === "avatar" ? (v.picture.name ?? v.title) : v.title,
    email: v.picture.kind === "avatar" ? v.picture.email : null,
    photoUrl: v.picture.kind === "avatar" ? v.picture.photoUrl : null,
  }));
  const first = targets[0]!.ring_timeout_seconds;
  const each = first !== null && targets.every((t) => t.ring_timeout_seconds === first) ? `${first}s each` : null;
  const sound = textOf(data.ringbackSoundId);
  return summary(
    `${targets.length} to ring · ${ORDER[String(data.ringStrategy)] ?? ORDER.simultaneous}`,
    { type: "people", people, label: views.map((v) => v.title).join(", ") },
    facts(each, `${intOf(data.ringTimeoutSeconds) ?? 20}s in total`, sound && ctx.soundName(sound)),
  );
}

function hoursSummary(data: StepData, ctx: FlowSummaryContext): StepSummary {
  const custom = data.source === "custom";
  const zone = custom ? textOf(data.timezone) : (ctx.businessHours?.timezone ?? null);
  const headline = `${custom ? "A schedule on this step" : "Your number’s hours"}${zone ? ` · ${zoneCity(zone)}` : ""}`;
  const week = custom ? weekFromDays(data.days) : (ctx.businessHours?.week ?? null);
  if (!week) return summary(headline);
  return summary(headline, { type: "week", open: openFlags(week) }, hoursText(week));
}

/**
 * The summary of one step. A Go to step names its target's own headline;
 * the target of a Go to step is never summarised through another one, so two
 * of them pointing at each other end after one step.
 */
export function stepSummary(data: StepData, ctx: FlowSummaryContext, jumpTarget: StepData | null = null): StepSummary | null {
  switch (data.kind) {
    case "start":
      return summary("When someone calls");
    case "play": {
      const subject = clip(data, ctx);
      return subject ? summary(sourceLine(data, ctx), subject) : incomplete("Nothing to play yet", "Pick a message");
    }
    case "ring":
      return ringSummary(data, ctx);
    case "last_agent": {
      const sound = textOf(data.ringbackSoundId);
      return summary(
        own(AGENT_SOURCE, String(data.source)) ?? AGENT_SOURCE.last_answered!,
        null,
        facts(data.scope === "all_numbers" ? "All numbers" : "This number", `${intOf(data.windowDays) ?? 30} days`, `rings ${intOf(data.ringTimeoutSeconds) ?? 20}s`, sound && ctx.soundName(sound)),
      );
    }
    case "call_queue": {
      const id = textOf(data.callQueueId);
      if (!id) return incomplete("No queue yet", "Pick a queue");
      const queue = ctx.queue(id);
      if (!queue) return summary("A queue on this team");
      const n = queue.members.length;
      const label = n === 0 ? "Nobody on it yet" : `${plural(n, "agent", "agents")} on it`;
      return summary(queue.name, { type: "people", people: queue.members.slice(0, 3), label }, facts(queue.distributionLabel));
    }
    case "forward": {
      const number = forwardNumber(data);
      if (!number) return incomplete("No number yet", "Add a number we can dial");
      return summary(displayNumber(number) || number, null, `Rings for ${intOf(data.ringTimeoutSeconds) ?? 20} seconds`);
    }
    case "voicemail": {
      const id = textOf(data.voicemailId);
      const greeting = id ? ctx.greeting(id) : null;
      if (!greeting) return summary("Your team’s default greeting");
      const subject: SummarySubject | null = greeting.soundName ? { type: "clip", words: greeting.soundName, length: clipLength(greeting.duration) } : null;
      return summary(greeting.name, subject);
    }
    case "end_call": {
      const subject = clip(data, ctx);
      return subject ? summary("Plays a message, then hangs up", subject) : summary("Hangs up");
    }
    case "phone_menu":
    case "dial_by_extension": {
      const menu = data.kind === "phone_menu";
      const subject = clip(data, ctx);
      if (!subject) return incomplete("No prompt yet", menu ? "Record the menu prompt" : "Record the prompt");
      const n = Math.max(1, intOf(data.maxRetries) ?? 3);
      const tries = menu ? (n === 1 ? "plays 1 time" : `plays ${n} times`) : plural(n, "try", "tries");
      return summary(sourceLine(data, ctx), subject, facts(`Waits ${intOf(data.timeoutSeconds) ?? 10}s`, tries));
    }
    case "business_hours":
      return hoursSummary(data, ctx);
    case "go_to_step": {
      if (!jumpTarget) return incomplete("Nowhere yet", "Point it at a step");
      const label = jumpTarget.kind === "go_to_step" ? "Jumps back" : (stepSummary(jumpTarget, ctx)?.headline ?? "");
      return summary("Jumps back", { type: "step", kind: jumpTarget.kind as StepKindType | "start", label });
    }
    case "ai_receptionist": {
      const first = filledText(data.firstMessage);
      return summary(
        ctx.receptionistVoice ? `${ctx.receptionistVoice} answers the call` : "Your AI receptionist",
        first ? { type: "quote", words: quoted(first), lines: 1 } : null,
        first ? "Opens with your own line" : null,
      );
    }
    case "send_sms": {
      const message = filledText(data.message);
      return message ? summary("To the caller", { type: "quote", words: quoted(message), lines: 2 }) : incomplete("Nothing to send yet", "Write the message");
    }
    default:
      return null;
  }
}
