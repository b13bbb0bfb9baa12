import { useUpdateCard, type BillingOverview } from "../../../lib/billing";
import { ActionButton } from "../../../ui/foundations/buttons";
import { Icon } from "../../../ui/icons/Icon";
import { Bars } from "./Bars";
import { BillingSection } from "./BillingSection";

export function PaymentSection({ overview }: { overview: BillingOverview }) {
  const card = useUpdateCard();
  const { paymentMethod, isLoading } = overview;
  return (
    <BillingSection
      title="Payment"
      action={
        <ActionButton variant="secondary" disabled={card.isPending} onClick={card.updateCard}>
          {paymentMethod ? "Update" : "Add card"}
        </ActionButton>
      }
    >
      {isLoading ? (
        <Bars widths={["50%"]} />
      ) : paymentMethod ? (
        <span className="flex items-center gap-2 text-[13px]">
          <Icon name="card" size={16} />
          <span className="tabular-nums">{paymentMethod.label}</span>
        </span>
      ) : (
        <span className="text-[13px] text-fg-muted">No card on file</span>
      )}
    </BillingSection>
  );
}
