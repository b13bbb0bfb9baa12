import { ActionButton } from "../../../ui/foundations/buttons";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import type { PlanChange } from "../hooks/usePlanChange";
import { confirmationBody, confirmationLine, confirmationTitle } from "../model/planChange";
import { Bars } from "./Bars";

/** The confirmation of the pending choice, above the chooser. */
export function PlanChangeConfirm({ change, isLive, onApplied }: { change: PlanChange; isLive: boolean; onApplied: () => void }) {
  const choice = change.pending;
  const body = confirmationBody(isLive, change.preview);
  const apply = async () => {
    if (await change.apply()) onApplied();
  };
  return (
    <DialogShell
      open={choice !== null}
      onOpenChange={(next) => !next && !change.isApplying && change.drop()}
      title={choice ? confirmationTitle(choice) : ""}
      width={440}
      level="nested"
      footer={
        <>
          <ActionButton variant="secondary" onClick={change.drop}>
            Cancel
          </ActionButton>
          <ActionButton disabled={change.isApplying} onClick={() => void apply()}>
            {isLive ? "Confirm switch" : "Continue to checkout"}
          </ActionButton>
        </>
      }
    >
      {choice && (
        <div className="flex flex-col gap-3">
          <p className="text-[13px] font-medium">{confirmationLine(choice)}</p>
          <div className="flex min-h-[80px] flex-col gap-1.5 rounded-lg bg-sunken p-3 text-[13px] leading-[18px]" data-confirm-body={body.kind}>
            {body.kind === "loading" ? (
              <Bars count={3} />
            ) : (
              <>
                {body.headline && <p className="font-semibold">{body.headline}</p>}
                <p className="text-fg-muted">{body.detail}</p>
              </>
            )}
          </div>
        </div>
      )}
    </DialogShell>
  );
}
