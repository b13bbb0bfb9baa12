// WhatsApp interactive messages: reply buttons, a list menu or a link button.
export { openAskQuestion, closeAskQuestion } from "./askStore";
export { AskQuestionDialogHost } from "./components/AskQuestionDialog";
export type { QuestionKind } from "./model/draft";
