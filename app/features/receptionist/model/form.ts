// The receptionist form: how it starts from the stored receptionist and the
// number, the draft a save (and a preview) sends, and the number's actions a
// save changes.

export type Fallback = { kind: "voicemail"; voicemailId: string | null } | { kind: "end_call" };

export interface ReceptionistForm {
  firstMessage: string;
  firstMessageNoAnswer: string;
  firstMessageOutOfHours: string;
  prompt: string;
  voiceId: string | null;
  speakingSpeed: string;
  noAnswer: boolean;
  outOfHours: boolean;
  noAnswerFallback: Fallback;
  outOfHoursFallback: Fallback;
}

const sameFallback = (a: Fallback, b: Fallback) => a.kind === b.kind && (a.kind === "end_call" || (b.kind === "voicemail" && a.voicemailId === b.voicemailId));

/** Whether the form holds changes against the one it started from (or last saved). */
export function formChanged(form: ReceptionistForm, saved: ReceptionistForm): boolean {
  const texts = ["firstMessage", "firstMessageNoAnswer", "firstMessageOutOfHours", "prompt", "voiceId", "speakingSpeed", "noAnswer", "outOfHours"] as const;
  return texts.some((k) => form[k] !== saved[k]) || !sameFallback(form.noAnswerFallback, saved.noAnswerFallback) || !sameFallback(form.outOfHoursFallback, saved.outOfHoursFallback);
}

/** A number's call action as the number detail holds it. */
export interface NumberAction {
  type: string;
  voicemailId: string | null;
}

export interface ServiceAction {
  type: "ai_receptionist" | "voicemail" | "end_call";
  voicemail_id?: string | null;
}

const text = (v: unknown) => (typeof v === "string" ? v : "");

const fallbackOf = (action: NumberAction): Fallback => (action.type === "end_call" ? { kind: "end_call" } : { kind: "voicemail", voicemailId: action.voicemailId });

export function initialForm(receptionist: Record<string, unknown> | null, firstVoiceId: string | null, noAnswer: NumberAction, outOfHours: NumberAction): ReceptionistForm {
  const r = receptionist ?? {};
  return {
    firstMessage: text(r.first_message),
    firstMessageNoAnswer: text(r.first_message_no_answer),
    firstMessageOutOfHours: text(r.first_message_out_of_hours),
    prompt: text(r.prompt),
    voiceId: (typeof r.voice_id === "string" && r.voice_id !== "" ? r.voice_id : null) ?? firstVoiceId,
    speakingSpeed: typeof r.speaking_speed === "string" && r.speaking_speed !== "" ? r.speaking_speed : "normal",
    noAnswer: noAnswer.type === "ai_receptionist",
    outOfHours: outOfHours.type === "ai_receptionist",
    noAnswerFallback: fallbackOf(noAnswer),
    outOfHoursFallback: fallbackOf(outOfHours),
  };
}

export interface Draft {
  first_message: string;
  first_message_no_answer: string | null;
  first_message_out_of_hours: string | null;
  prompt: string;
  voice_id: string | null;
  speaking_speed?: string;
}

const orNull = (v: string) => (v.trim() === "" ? null : v);

/**
 * What the service is sent. `voiceId` is the chosen voice only while it is
 * on offer (a voice removed meanwhile counts as none).
 */
export function formDraft(form: ReceptionistForm, voiceId: string | null, withSpeed: boolean): Draft {
  const draft: Draft = {
    first_message: form.firstMessage,
    first_message_no_answer: orNull(form.firstMessageNoAnswer),
    first_message_out_of_hours: orNull(form.firstMessageOutOfHours),
    prompt: form.prompt,
    voice_id: voiceId,
  };
  if (withSpeed) draft.speaking_speed = form.speakingSpeed;
  return draft;
}

const ENTITIES: Record<string, string> = { nbsp: " ", amp: "&", lt: "<", gt: ">", quot: '"', "#39": "'", "#160": " " };

/** The prompt's text: tags removed, entities read, non-breaking spaces as spaces, trimmed. */
export function promptText(html: string): string {
  return html
    .replace(/<[^>]*>/g, "")
    .replace(/&(nbsp|amp|lt|gt|quot|#39|#160);/g, (_, name: string) => ENTITIES[name] ?? "")
    .replace(/\u00a0/g, " ")
    .trim();
}

/** The first reason a draft cannot be saved, or null. */
export function draftProblem(draft: Draft): string | null {
  if (promptText(draft.prompt) === "") return "Prompt can't be empty";
  if (!draft.voice_id) return "Pick a voice";
  return null;
}

export function wantedAction(on: boolean, fallback: Fallback): ServiceAction {
  if (on) return { type: "ai_receptionist" };
  return fallback.kind === "end_call" ? { type: "end_call" } : { type: "voicemail", voicemail_id: fallback.voicemailId };
}

function differs(current: NumberAction, wanted: ServiceAction): boolean {
  if (current.type !== wanted.type) return true;
  return wanted.type === "voicemail" && (current.voicemailId ?? null) !== (wanted.voicemail_id ?? null);
}

/** The number write a save makes: only the actions that changed, or null when none did. */
export function actionChanges(form: ReceptionistForm, noAnswer: NumberAction, outOfHours: NumberAction): { no_answer_action?: ServiceAction; out_of_hours_action?: ServiceAction } | null {
  const body: { no_answer_action?: ServiceAction; out_of_hours_action?: ServiceAction } = {};
  const a = wantedAction(form.noAnswer, form.noAnswerFallback);
  const b = wantedAction(form.outOfHours, form.outOfHoursFallback);
  if (differs(noAnswer, a)) body.no_answer_action = a;
  if (differs(outOfHours, b)) body.out_of_hours_action = b;
  return Object.keys(body).length > 0 ? body : null;
}

/** The "When off" menu's trigger. */
export function fallbackLabel(fallback: Fallback, greetingName: (id: string) => string | null): string {
  if (fallback.kind === "end_call") return "Hang up";
  return `Voicemail · ${(fallback.voicemailId && greetingName(fallback.voicemailId)) || "Default greeting"}`;
}
