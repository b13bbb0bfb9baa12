// Which thread the question builder is open for, and on which kind.
import { create } from "zustand";
import type { WhatsappTarget } from "../templates/target";
import type { QuestionKind } from "./model/draft";

interface AskState {
  target: WhatsappTarget | null;
  kind: QuestionKind;
  /** Bumped on each opening, so the dialog starts a fresh draft. */
  opening: number;
}

export const askQuestion = create<AskState>(() => ({ target: null, kind: "buttons", opening: 0 }));

export function openAskQuestion(target: WhatsappTarget, kind: QuestionKind = "buttons"): void {
  askQuestion.setState((s) => ({ target, kind, opening: s.opening + 1 }));
}

export function closeAskQuestion(): void {
  askQuestion.setState({ target: null });
}
