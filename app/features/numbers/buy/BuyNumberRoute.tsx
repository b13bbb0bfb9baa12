import { useSettingsPlace } from "../../../lib/settings";
import { BuyNumberDialog } from "./BuyNumberDialog";

/** The settings dialog's "buy-number": a bought number's "Set up number" opens its page under Numbers. */
export function BuyNumberRoute({ onClose }: { onClose: () => void }) {
  const { navigate } = useSettingsPlace();
  return <BuyNumberDialog open onOpenChange={(open) => !open && onClose()} onOpenNumber={(id) => navigate.show("numbers", [{ kind: "number", id }])} />;
}
