// The template flow of one thread: the picker, the chosen template and the
// values typed so far (kept by key when the user changes template).
import { create } from "zustand";
import type { WhatsappTarget } from "./target";

export interface TemplateFlowState {
  target: WhatsappTarget | null;
  picking: boolean;
  /** The chosen template's name and language. */
  chosen: { name: string; language: string } | null;
  kept: Record<string, string>;
}

const initial: TemplateFlowState = { target: null, picking: false, chosen: null, kept: {} };

export const templateFlow = create<TemplateFlowState>(() => initial);

/** Opens the picker for a thread; another thread's flow ends, this thread's keeps its typed values. */
export function openTemplatePicker(target: WhatsappTarget): void {
  const current = templateFlow.getState();
  const same = current.target?.sender.id === target.sender.id && current.target?.customer.number === target.customer.number;
  templateFlow.setState({ target, picking: true, chosen: null, kept: same ? current.kept : {} });
}

export function chooseTemplate(name: string, language: string): void {
  templateFlow.setState({ picking: false, chosen: { name, language } });
}

/** "Change": back to the picker with the typed values kept. */
export function changeTemplate(): void {
  templateFlow.setState({ picking: true, chosen: null });
}

export function keepValue(key: string, value: string): void {
  templateFlow.setState((s) => ({ kept: { ...s.kept, [key]: value } }));
}

/** Leaves the flow: nothing of it is kept. */
export function leaveTemplateFlow(): void {
  templateFlow.setState(initial);
}

/** Whether a template is being picked or filled for this conversation (the composer hides meanwhile). */
export function useTemplateFlowOpen(conversationId: string | null): boolean {
  return templateFlow((s) => s.target !== null && (s.picking || s.chosen !== null) && s.target.conversationId === conversationId);
}
