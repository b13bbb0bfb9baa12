// The transfer panel: pick a teammate, transfer, and see it through (or why
// it failed). It covers the call view it opens from.
import { ActionButton, CloseButton } from "../../../ui/foundations/buttons";
import { Avatar } from "../../../ui/foundations/Avatar";
import { cn } from "../../../ui/foundations/cn";
import { useTeammates } from "./directory";
import { panelFailureText } from "./transfer";
import type { TransferHook } from "./useTransfer";

export function TransferPanel({
  transfer,
  chosen,
  onChoose,
  onClose,
}: {
  transfer: TransferHook;
  /** The teammate picked (the call's controls keep it, so a panel drawn again keeps the pick). */
  chosen: string | null;
  onChoose: (userId: string) => void;
  onClose: () => void;
}) {
  const targets = useTeammates();
  const pending = transfer.status === "pending";
  const failure = panelFailureText(transfer);
  return (
    <section aria-label="Transfer call" className="absolute inset-0 z-10 flex flex-col rounded-[inherit] bg-raised text-fg">
      <header className="flex h-11 shrink-0 items-center gap-2 border-b border-line px-3">
        {pending ? (
          <>
            <span aria-hidden className="h-4 w-4 animate-spin rounded-full border-2 border-line-strong border-t-accent" />
            <h3 className="flex-1 text-[13px] font-semibold" role="status">
              Transferring…
            </h3>
          </>
        ) : (
          <>
            <h3 className="flex-1 text-[13px] font-semibold">Transfer call</h3>
            <CloseButton label="Close" onClick={onClose} />
          </>
        )}
      </header>
      <div role="radiogroup" aria-label="Transfer to" className="min-h-0 flex-1 overflow-y-auto p-1.5">
        {targets === null && <p className="px-2 py-2 text-[12px] text-fg-muted">Loading…</p>}
        {targets !== null && targets.length === 0 && <p className="px-2 py-2 text-[12px] text-fg-muted">No teammates available.</p>}
        {targets?.map((t) => {
          const selected = chosen === t.userId;
          return (
            <button
              key={t.userId}
              type="button"
              role="radio"
              aria-checked={selected}
              disabled={pending}
              onClick={() => onChoose(t.userId)}
              className={cn(
                "flex w-full items-center gap-3 rounded-md px-2 py-1.5 text-left hover:bg-hover disabled:cursor-not-allowed disabled:opacity-60",
                selected && "bg-selected",
              )}
            >
              <Avatar name={t.displayName} email={t.email} photoUrl={t.photoUrl} teammate size={28} />
              <span className="flex min-w-0 flex-1 flex-col">
                <span className="truncate text-[13px] font-medium">{t.displayName}</span>
                <span className="truncate text-[12px] text-fg-muted">{t.email}</span>
              </span>
              <span
                aria-hidden
                className={cn("h-4 w-4 shrink-0 rounded-full border", selected ? "border-[5px] border-accent" : "border-line-strong")}
              />
            </button>
          );
        })}
      </div>
      {failure && (
        <p role="alert" className="px-3 pb-1 text-[12px] text-danger">
          {failure}
        </p>
      )}
      <footer className="shrink-0 border-t border-line p-3">
        {pending ? (
          <ActionButton variant="secondary" className="w-full" onClick={() => {
              transfer.cancelTransfer();
              transfer.resetTransferStatus();
            }}>
            Cancel transfer
          </ActionButton>
        ) : (
          <ActionButton className="w-full" disabled={!chosen} onClick={() => chosen && transfer.initiateTransfer(chosen)}>
            Transfer
          </ActionButton>
        )}
      </footer>
    </section>
  );
}
