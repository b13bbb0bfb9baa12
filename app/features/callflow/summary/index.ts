export { stepSummary, clipLength, zoneCity } from "./stepSummary";
export { hoursText, openFlags, twelveHour } from "./hoursText";
export type { FlowSummaryContext, StepSummary, SummarySubject, SummaryPerson } from "./types";
