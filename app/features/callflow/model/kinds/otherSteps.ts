// Voicemail, Business hours, Go to step, AI receptionist and Send SMS.
import { choiceOf, filledText, known, textOf } from "../fields";
import { daysFromService, daysToService } from "../hoursDays";
import { NEXT } from "../stepData";
import type { StepData } from "../stepData";
import { only, target, type StepKind } from "./kind";

const HOURS_SOURCES = ["configured", "custom"] as const;

export const voicemail: StepKind = {
  type: "voicemail",
  title: "Voicemail",
  subtitle: "Send the caller to voicemail",
  tone: "orange",
  stepType: "voicemail",
  branches: () => [],
  compile(data, _targets, context) {
    // A greeting deleted since it was chosen reads "Not set" (the default
    // greeting), so that is what goes out; the service would refuse its id.
    const id = textOf(data.voicemailId);
    const greetings = context.greetingIds;
    return { voicemail_id: id && greetings && !greetings.has(id) ? null : id };
  },
  readBack: (c) => ({ data: known({ kind: "voicemail" }, { voicemailId: textOf(c.voicemail_id) }) as StepData, branches: {} }),
};

export const businessHours: StepKind = {
  type: "business_hours",
  title: "Business hours",
  subtitle: "Route by your weekly schedule",
  tone: "purple",
  stepType: "business_hours",
  branches: () => [
    { key: "open", label: "Open" },
    { key: "closed", label: "Closed" },
  ],
  compile(data, targets) {
    const source = choiceOf(data.source, HOURS_SOURCES) ?? "configured";
    const branches = { open_node_id: target(targets, "open"), closed_node_id: target(targets, "closed") };
    if (source === "configured") return { source, ...branches };
    return {
      source,
      timezone: textOf(data.timezone),
      days: daysToService(data.days),
      special_dates: Array.isArray(data.specialDates) ? data.specialDates : [],
      ...branches,
    };
  },
  readBack(c) {
    const source = choiceOf(c.source, HOURS_SOURCES);
    const custom =
      source === "custom"
        ? known({ days: daysFromService(c.days), specialDates: Array.isArray(c.special_dates) ? c.special_dates : [] }, { timezone: textOf(c.timezone) })
        : {};
    return {
      data: known({ kind: "business_hours", ...custom }, { source }) as StepData,
      branches: known({}, { open: textOf(c.open_node_id), closed: textOf(c.closed_node_id) }) as Record<string, string>,
    };
  },
};

/** An alias: callers go on to the step its `next` branch names. */
export const goToStep: StepKind = {
  type: "go_to_step",
  title: "Go to step",
  subtitle: "Jump to another step",
  tone: "purple",
  stepType: null,
  branches: () => only(NEXT),
};

export const aiReceptionist: StepKind = {
  type: "ai_receptionist",
  title: "AI receptionist",
  subtitle: "Let an AI agent answer",
  tone: "teal",
  stepType: "route_to_ai",
  branches: () => [],
  compile: (data) => known({}, { first_message: filledText(data.firstMessage) }),
  readBack: (c) => ({ data: known({ kind: "ai_receptionist" }, { firstMessage: textOf(c.first_message) }) as StepData, branches: {} }),
};

export const sendSms: StepKind = {
  type: "send_sms",
  title: "Send SMS",
  subtitle: "Send a text message",
  tone: "orange",
  stepType: "send_sms",
  branches: () => only(NEXT),
  compile(data, targets) {
    const body = filledText(data.message);
    return body ? { body, next_node_id: target(targets, NEXT) } : null;
  },
  readBack: (c) => ({
    data: known({ kind: "send_sms" }, { message: textOf(c.body) }) as StepData,
    branches: known({}, { [NEXT]: textOf(c.next_node_id) }) as Record<string, string>,
  }),
};
