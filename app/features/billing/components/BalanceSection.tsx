import { useState } from "react";
import { availableUsd, addedUsd, balanceExplanation, creditCaption, formatBalanceAmount, includedCredit, includedLabel, useBalance } from "../../../lib/billing";
import { ActionButton } from "../../../ui/foundations/buttons";
import { AddBalanceDialog } from "./AddBalanceDialog";
import { Bars } from "./Bars";
import { BillingSection } from "./BillingSection";

export function BalanceSection({ planName, now = () => new Date() }: { planName: string | null; now?: () => Date }) {
  const { facts, isLoading } = useBalance();
  const [open, setOpen] = useState(false);
  const credit = includedCredit(facts, now());
  const added = facts ? addedUsd(facts) : 0;
  return (
    <BillingSection
      title="Balance"
      action={
        <ActionButton variant="secondary" onClick={() => setOpen(true)}>
          Add balance
        </ActionButton>
      }
    >
      <div className="flex max-w-[420px] flex-col gap-3 text-[13px] leading-[18px]">
        {isLoading ? (
          <Bars widths={["40%"]} />
        ) : (
          <span className="text-[15px] font-semibold tabular-nums" data-available="">
            {facts ? `${formatBalanceAmount(availableUsd(facts, credit))} available` : "—"}
          </span>
        )}
        {credit && (
          <div className="flex flex-col gap-1.5" data-credit="">
            <div className="flex items-center justify-between gap-3">
              <span>{includedLabel(planName)}</span>
              <span className="tabular-nums">
                {formatBalanceAmount(credit.leftUsd)} of {formatBalanceAmount(credit.grantedUsd)}
              </span>
            </div>
            <div className="h-1 overflow-hidden rounded-full bg-sunken" role="presentation">
              <div className="h-full rounded-full bg-accent" style={{ width: `${(credit.leftUsd / credit.grantedUsd) * 100}%` }} />
            </div>
            <span className="text-[12px] text-fg-muted">{creditCaption(credit)}</span>
            <div className="flex items-center justify-between gap-3">
              <span>Added by you</span>
              <span className="tabular-nums">{formatBalanceAmount(added)}</span>
            </div>
          </div>
        )}
        {!isLoading && <p className="text-fg-muted">{balanceExplanation(credit, added)}</p>}
      </div>
      <AddBalanceDialog open={open} onOpenChange={setOpen} />
    </BillingSection>
  );
}
