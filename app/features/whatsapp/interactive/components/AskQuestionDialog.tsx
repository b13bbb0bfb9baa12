// "Ask a question": reply buttons, a list menu or a link button, built on
// the left and previewed on the customer's phone on the right.
import { useEffect, useState } from "react";
import { DialogShell } from "../../../../ui/foundations/DialogShell";
import { SegmentedControl } from "../../../../ui/foundations/SegmentedControl";
import { ActionButton } from "../../../../ui/foundations/buttons";
import * as toasts from "../../../../ui/foundations/toastStore";
import { sendQuestion } from "../api";
import { askQuestion, closeAskQuestion } from "../askStore";
import {
  addAnswer,
  addOption,
  addSection,
  bodyLimit,
  canAddAnswer,
  canAddOption,
  canRemoveAnswer,
  canRemoveOption,
  freshDraft,
  LIMITS,
  removeAnswer,
  removeOption,
  showsSectionTitle,
  type QuestionDraft,
  type QuestionKind,
} from "../model/draft";
import { QUESTION_HINTS, questionPayload, questionProblem } from "../model/validation";
import { LimitedInput } from "./LimitedInput";
import { QuestionPreview } from "./QuestionPreview";

const KINDS = [
  { value: "buttons", label: "Buttons" },
  { value: "list", label: "List" },
  { value: "link", label: "Link" },
] as const;

const ANSWER_PLACEHOLDERS = ["Yes, that works", "Pick another time", "Talk to someone"];

const small = "text-[12px] font-medium text-fg-muted hover:text-fg disabled:cursor-not-allowed disabled:opacity-50";
const adder = "self-start text-[12px] font-medium text-accent hover:underline disabled:cursor-not-allowed disabled:text-fg-subtle disabled:no-underline";

function Label({ children }: { children: string }) {
  return <span className="text-[12px] font-medium">{children}</span>;
}

function ButtonsFields({ draft, set }: { draft: QuestionDraft; set: (d: QuestionDraft) => void }) {
  return (
    <div className="flex flex-col gap-1.5">
      <Label>Answers</Label>
      {draft.buttons.map((answer, index) => (
        <div key={index} className="flex items-center gap-2">
          <div className="flex-1">
            <LimitedInput label={`Answer ${index + 1}`} value={answer} limit={LIMITS.buttonTitle} placeholder={ANSWER_PLACEHOLDERS[index]} onChange={(v) => set({ ...draft, buttons: draft.buttons.map((b, i) => (i === index ? v : b)) })} />
          </div>
          {canRemoveAnswer(draft) ? (
            <button type="button" className={small} aria-label={`Remove answer ${index + 1}`} onClick={() => set(removeAnswer(draft, index))}>
              Remove
            </button>
          ) : null}
        </div>
      ))}
      {canAddAnswer(draft) ? (
        <button type="button" className={adder} onClick={() => set(addAnswer(draft))}>
          Add an answer
        </button>
      ) : null}
    </div>
  );
}

function ListFields({ draft, set }: { draft: QuestionDraft; set: (d: QuestionDraft) => void }) {
  const setSection = (index: number, change: Partial<QuestionDraft["sections"][number]>) => set({ ...draft, sections: draft.sections.map((s, i) => (i === index ? { ...s, ...change } : s)) });
  return (
    <>
      <div className="flex flex-col gap-1.5">
        <Label>Menu button</Label>
        <LimitedInput label="Menu button" value={draft.listButton} limit={LIMITS.listButton} placeholder="Choose a time" onChange={(v) => set({ ...draft, listButton: v })} />
      </div>
      <div className="flex flex-col gap-2">
        <Label>Options</Label>
        {draft.sections.map((section, s) => (
          <div key={s} data-section={s} className="flex flex-col gap-1.5 rounded-md border border-line p-2">
            {showsSectionTitle(draft, s) ? (
              <LimitedInput label={`Section ${s + 1} title`} value={section.title} limit={LIMITS.sectionTitle} placeholder="Section title, e.g. Tuesday" onChange={(v) => setSection(s, { title: v })} />
            ) : null}
            {section.options.map((option, o) => (
              <div key={o} className="flex items-start gap-2">
                <div className="flex flex-1 flex-col gap-1">
                  <LimitedInput label={`Option ${o + 1} of section ${s + 1}`} value={option.title} limit={LIMITS.optionTitle} placeholder="10:00" onChange={(v) => setSection(s, { options: section.options.map((x, j) => (j === o ? { ...x, title: v } : x)) })} />
                  <LimitedInput label={`Description of option ${o + 1} of section ${s + 1}`} value={option.description} limit={LIMITS.optionDescription} placeholder="Description (optional)" onChange={(v) => setSection(s, { options: section.options.map((x, j) => (j === o ? { ...x, description: v } : x)) })} />
                </div>
                {canRemoveOption(draft, s) ? (
                  <button type="button" className={`${small} pt-2`} aria-label={`Remove option ${o + 1} of section ${s + 1}`} onClick={() => set(removeOption(draft, s, o))}>
                    Remove
                  </button>
                ) : null}
              </div>
            ))}
            <button type="button" className={adder} disabled={!canAddOption(draft)} onClick={() => set(addOption(draft, s))}>
              Add option
            </button>
          </div>
        ))}
        <button type="button" className={adder} disabled={!canAddOption(draft)} onClick={() => set(addSection(draft))}>
          Add section
        </button>
      </div>
    </>
  );
}

function LinkFields({ draft, set }: { draft: QuestionDraft; set: (d: QuestionDraft) => void }) {
  return (
    <>
      <div className="flex flex-col gap-1.5">
        <Label>Button text</Label>
        <LimitedInput label="Button text" value={draft.linkText} limit={LIMITS.linkText} placeholder="View booking" onChange={(v) => set({ ...draft, linkText: v })} />
      </div>
      <div className="flex flex-col gap-1.5">
        <Label>Link</Label>
        <input aria-label="Link" value={draft.url} placeholder="https://" onChange={(e) => set({ ...draft, url: e.target.value })} className="h-8 rounded-md border border-line bg-surface px-2 text-[13px] outline-none placeholder:text-fg-subtle focus:ring-2 focus:ring-accent/25" />
      </div>
    </>
  );
}

export function AskQuestionDialogHost() {
  const { target, kind, opening } = askQuestion();
  const [draft, setDraft] = useState<QuestionDraft>(() => freshDraft(kind));
  const [sending, setSending] = useState(false);
  useEffect(() => {
    setDraft(freshDraft(kind));
    setSending(false);
  }, [opening, kind]);

  const problem = questionProblem(draft);
  const send = async () => {
    if (!target || problem || sending) return;
    setSending(true);
    try {
      await sendQuestion(target.sender.id, target.customer.number, questionPayload(draft));
      closeAskQuestion();
    } catch (error) {
      toasts.error(error instanceof Error ? error.message : "Failed to send WhatsApp message");
    } finally {
      setSending(false);
    }
  };

  return (
    <DialogShell
      open={target !== null}
      onOpenChange={(next) => {
        if (!next) closeAskQuestion();
      }}
      title="Ask a question"
      width={880}
      footer={
        <>
          <span data-question-line={problem ? "problem" : "hint"} className={`mr-auto text-[12px] ${problem ? "text-danger" : "text-fg-muted"}`}>
            {problem ?? QUESTION_HINTS[draft.kind]}
          </span>
          <ActionButton variant="secondary" onClick={closeAskQuestion}>
            Cancel
          </ActionButton>
          <ActionButton disabled={problem !== null || sending} onClick={() => void send()}>
            {sending ? "Sending…" : "Send"}
          </ActionButton>
        </>
      }
    >
      <div className="flex gap-5">
        <div className="flex min-w-0 flex-1 flex-col gap-3">
          <SegmentedControl<QuestionKind> ariaLabel="Kind" value={draft.kind} options={KINDS} onChange={(k) => setDraft({ ...draft, kind: k })} />
          <div className="flex flex-col gap-1.5">
            <Label>Message</Label>
            <LimitedInput multiline label="Message" value={draft.body} limit={bodyLimit(draft.kind)} placeholder="Your fitting is booked for Tuesday at 10:00. Does that still work?" onChange={(v) => setDraft({ ...draft, body: v })} />
          </div>
          {draft.kind === "buttons" ? <ButtonsFields draft={draft} set={setDraft} /> : draft.kind === "list" ? <ListFields draft={draft} set={setDraft} /> : <LinkFields draft={draft} set={setDraft} />}
          <div className="flex flex-col gap-1.5">
            <Label>Header (optional)</Label>
            <LimitedInput label="Header (optional)" value={draft.header} limit={LIMITS.header} onChange={(v) => setDraft({ ...draft, header: v })} />
          </div>
          <div className="flex flex-col gap-1.5">
            <Label>Footer (optional)</Label>
            <LimitedInput label="Footer (optional)" value={draft.footer} limit={LIMITS.footer} onChange={(v) => setDraft({ ...draft, footer: v })} />
          </div>
        </div>
        <div className="w-[320px] shrink-0">
          <QuestionPreview draft={draft} />
        </div>
      </div>
    </DialogShell>
  );
}
