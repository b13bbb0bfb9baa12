import { ActionButton, PlainButton } from "../../../../ui/foundations/buttons";
import { DialogShell } from "../../../../ui/foundations/DialogShell";
import type { Preflight } from "../../import/prepareRows";
import type { WizardActions, WizardState } from "../../import/useContactImport";
import { canContinue, footerNote, plural, stepHeading, type WizardStep } from "../../import/wizard";
import { ChooseStep } from "./ChooseStep";
import { DoneStep } from "./DoneStep";
import { MapStep } from "./MapStep";
import { ProblemsStep } from "./ProblemsStep";
import { ReviewStep } from "./ReviewStep";

interface ImportDialogProps {
  open: boolean;
  state: WizardState;
  preflight: Preflight | null;
  actions: WizardActions;
}

const ORDER: readonly WizardStep[] = ["choose", "map", "review"];

export function ImportDialog({ open, state, preflight, actions }: ImportDialogProps) {
  const { step } = state;
  const heading = stepHeading(step);
  const rows = preflight?.rows.length ?? 0;
  const problems = preflight?.problems.length ?? 0;
  const back = () => actions.goTo(step === "problems" ? "review" : ORDER[Math.max(0, ORDER.indexOf(step) - 1)]!);
  const next = () => actions.goTo(ORDER[Math.min(ORDER.length - 1, ORDER.indexOf(step) + 1)]!);
  const note = footerNote(step, state.mapping, state.sheet?.headings ?? [], rows);

  const footer =
    step === "done" ? (
      <ActionButton onClick={actions.close}>Done</ActionButton>
    ) : (
      <div className="flex w-full items-center gap-3">
        <div className="min-w-0 flex-1 text-[12px] text-fg-muted">
          {step === "review" && problems > 0 ? (
            <PlainButton className="font-medium text-accent hover:underline" onClick={() => actions.goTo("problems")}>
              Review {problems.toLocaleString()} problem {plural(problems, "row", "rows")}
            </PlainButton>
          ) : (
            note
          )}
        </div>
        <ActionButton variant="secondary" onClick={step === "choose" ? actions.close : back}>
          {step === "choose" ? "Cancel" : "Back"}
        </ActionButton>
        {(step === "choose" || step === "map") && (
          <ActionButton disabled={!canContinue(step, state.sheet, state.mapping)} onClick={next}>
            Continue
          </ActionButton>
        )}
        {step === "review" && (
          <ActionButton disabled={state.saving || rows === 0 || state.name.trim() === ""} onClick={actions.submit}>
            {state.saving ? "Importing…" : `Import ${rows.toLocaleString()}`}
          </ActionButton>
        )}
      </div>
    );

  return (
    <DialogShell open={open} onOpenChange={(o) => !o && actions.close()} title="Import contacts" width={660} footer={footer}>
      {heading && <p className="text-[12px] font-medium tracking-wide text-fg-muted">{heading}</p>}
      {step === "choose" && <ChooseStep state={state} onFile={actions.pickFile} />}
      {step === "map" && state.sheet && <MapStep sheet={state.sheet} mapping={state.mapping} onMap={actions.setMapping} />}
      {step === "review" && preflight && <ReviewStep state={state} preflight={preflight} actions={actions} />}
      {step === "problems" && preflight && <ProblemsStep problems={preflight.problems} goingIn={rows} />}
      {step === "done" && state.result && <DoneStep result={state.result} ownProblems={preflight?.problems ?? []} />}
    </DialogShell>
  );
}
