import { useEffect, useState } from "react";
import { useInRouterContext, useLocation, useNavigate } from "react-router";
import { ActionButton } from "../../../ui/foundations/buttons";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { balanceAddedAmount, clearTopUpMark, hasBalanceKeys, topUpMarkMatches, withoutBalanceKeys } from "./balanceAdded";

/**
 * "Balance added", shown when the window comes back from a top-up this tab
 * started. A link carrying the keys without such a top-up shows nothing: its
 * keys are dropped from the address at once. Either way the address loses
 * them without a new history entry.
 */
export function BalanceAddedDialog() {
  // The notice reads and rewrites the address through the router; a home rendered without one has no address to read.
  return useInRouterContext() ? <BalanceAddedNotice /> : null;
}

function BalanceAddedNotice() {
  const location = useLocation();
  const navigate = useNavigate();
  const search = location.search;
  const amount = balanceAddedAmount(search);
  const genuine = amount !== null && topUpMarkMatches(amount);
  const [shown, setShown] = useState<string | null>(null);

  useEffect(() => {
    if (genuine) {
      setShown(amount);
      return;
    }
    if (!hasBalanceKeys(search)) return;
    navigate({ pathname: location.pathname, search: withoutBalanceKeys(search), hash: location.hash }, { replace: true });
  }, [genuine, amount, search, location.pathname, location.hash, navigate]);

  const close = () => {
    setShown(null);
    clearTopUpMark();
    navigate({ pathname: location.pathname, search: withoutBalanceKeys(search), hash: location.hash }, { replace: true });
  };

  return (
    <DialogShell
      open={shown !== null}
      onOpenChange={(open) => !open && close()}
      title="Balance added"
      width={420}
      footer={<ActionButton onClick={close}>Done</ActionButton>}
    >
      <p className="text-[13px] leading-[20px] text-fg">
        ${shown} has been added to your balance. It covers call minutes and AI receptionist usage.
      </p>
    </DialogShell>
  );
}
