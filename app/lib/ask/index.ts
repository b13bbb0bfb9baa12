// The assistant's state and the pure rules its screens follow.
export * from "./types";
export { askStore, setAskSender, startTurn, stopTurn, applyAskMessage, askConnectionLost, settleTurn, resetAsk, useAskState, type AskSender, type AskState } from "./askStore";
export { applyToLive, addStep, LOST_CONNECTION, ANSWER_FAILED } from "./liveTurn";
export { threadEntries, lastSeq, readThread, STOP_MARKER } from "./entries";
export { changeStatus, toolTitle, sentenceCaseKey, cardArguments, changeStatusLine } from "./changes";
export { trailText } from "./trail";
export { historyGroups, dayGroup, timeLabel, daysSince, readThreadList, type DayGroup, type HistoryGroup } from "./history";
export { readAnswer, type AnswerDocument, type Footnote, type LinkTarget } from "./answerDocument";
