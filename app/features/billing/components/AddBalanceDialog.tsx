import { useEffect, useId, useState } from "react";
import { ActionButton, PlainButton } from "../../../ui/foundations/buttons";
import { cn } from "../../../ui/foundations/cn";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { TextInput } from "../../../ui/foundations/fields";
import { useTopUp } from "../hooks/useTopUp";
import { QUICK_AMOUNTS, TOP_UP_MAX, TOP_UP_MIN, TOP_UP_START, topUpAmount, topUpProblem } from "../model/topUp";

export function AddBalanceDialog({ open, onOpenChange }: { open: boolean; onOpenChange: (open: boolean) => void }) {
  const [typed, setTyped] = useState(TOP_UP_START);
  const { topUp, isPending } = useTopUp();
  const fieldId = useId();
  // The field holds the starting amount each time the dialog opens.
  useEffect(() => {
    if (open) setTyped(TOP_UP_START);
  }, [open]);
  const amount = topUpAmount(typed);
  const problem = topUpProblem(typed);

  const start = async () => {
    if (amount === null) return;
    // In the shell the payment page opens in the system browser; the dialog's work is done.
    if ((await topUp(amount)) === "browser") onOpenChange(false);
  };

  return (
    <DialogShell
      open={open}
      onOpenChange={(next) => !isPending && onOpenChange(next)}
      title="Add balance"
      width={420}
      footer={
        <>
          <ActionButton variant="secondary" onClick={() => onOpenChange(false)}>
            Cancel
          </ActionButton>
          <ActionButton disabled={amount === null || isPending} onClick={() => void start()}>
            Continue to checkout
          </ActionButton>
        </>
      }
    >
      <div className="flex gap-2" role="group" aria-label="Quick amounts">
        {QUICK_AMOUNTS.map((quick) => {
          const chosen = amount === quick;
          return (
            <PlainButton
              key={quick}
              aria-pressed={chosen}
              onClick={() => setTyped(String(quick))}
              className={cn(
                "h-9 flex-1 rounded-md border text-[13px] font-medium tabular-nums transition-colors",
                chosen ? "border-accent bg-accent-soft text-accent" : "border-line-strong bg-surface text-fg hover:bg-hover",
              )}
            >
              ${quick}
            </PlainButton>
          );
        })}
      </div>
      <div className="flex flex-col gap-1.5">
        <label htmlFor={fieldId} className="text-[12px] font-medium text-fg-muted">
          Or enter an amount
        </label>
        <TextInput
          id={fieldId}
          type="number"
          inputMode="decimal"
          min={TOP_UP_MIN}
          max={TOP_UP_MAX}
          step="any"
          value={typed}
          aria-invalid={problem !== null || undefined}
          aria-describedby={problem ? `${fieldId}-problem` : undefined}
          onChange={(e) => setTyped(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === "Enter") void start();
          }}
        />
        {problem && (
          <p id={`${fieldId}-problem`} className="text-[12px] text-danger">
            {problem}
          </p>
        )}
      </div>
    </DialogShell>
  );
}
