import { useEffect } from "react";
import { useFlag } from "../../../lib/flags";
import { usePermissions } from "../../../lib/profile";
import { useSettingsPlace } from "../../../lib/settings";
import { BuyNumberDialog } from "./BuyNumberDialog";

/**
 * The settings dialog's "buy-number": a bought number's "Set up number" opens
 * its page under Numbers. Offered only with purchasing on to users who manage
 * numbers; the intent opened by anyone else closes again.
 */
export function BuyNumberRoute({ onClose }: { onClose: () => void }) {
  const { navigate } = useSettingsPlace();
  const allowed = useFlag("enable_number_purchasing") && usePermissions().canManageNumbers;
  useEffect(() => {
    if (!allowed) onClose();
  }, [allowed, onClose]);
  if (!allowed) return null;
  return <BuyNumberDialog open onOpenChange={(open) => !open && onClose()} onOpenNumber={(id) => navigate.show("numbers", [{ kind: "number", id }])} />;
}
