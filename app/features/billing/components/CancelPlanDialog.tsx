import { ActionButton } from "../../../ui/foundations/buttons";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { useCancelPlan } from "../hooks/useSubscriptionActions";

export function CancelPlanDialog({ open, onOpenChange, periodEnd }: { open: boolean; onOpenChange: (open: boolean) => void; periodEnd: string }) {
  const cancelPlan = useCancelPlan();
  const confirm = async () => {
    if (await cancelPlan.run()) onOpenChange(false);
  };
  return (
    <DialogShell
      open={open}
      onOpenChange={(next) => !cancelPlan.isPending && onOpenChange(next)}
      title="Cancel plan?"
      width={420}
      footer={
        <>
          <ActionButton variant="secondary" onClick={() => onOpenChange(false)}>
            Keep plan
          </ActionButton>
          <ActionButton variant="destructive" disabled={cancelPlan.isPending} onClick={() => void confirm()}>
            Cancel plan
          </ActionButton>
        </>
      }
    >
      <p className="text-[13px] leading-[20px] text-fg-muted">
        Your plan stays active until {periodEnd}. After that it will not renew and your team loses access. You can resume any time before then.
      </p>
    </DialogShell>
  );
}
