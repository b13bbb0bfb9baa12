import { useRef } from "react";
import { numberInView, type SettingsDialogEntry, type SettingsNavigate, type SettingsRoute } from "../../../lib/settings";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { NotBuiltPane } from "../../../ui/foundations/NotBuilt";

const DIALOG_TITLES: Record<SettingsDialogEntry["kind"], string> = {
  "buy-number": "Buy number",
  invite: "Invite teammates",
  "adjust-plan": "Adjust plan",
  "ring-targets": "Ring targets",
  users: "Users",
  "call-flow": "Call flow",
};

const PER_NUMBER = new Set<SettingsDialogEntry["kind"]>(["ring-targets", "users", "call-flow"]);

/**
 * The dialogs the route opens. A number's dialogs show only while a number
 * is in view (the last number found stays in force while none is); closing
 * any of them clears the route's dialog.
 */
export function RouteDialogs({ route, navigate }: { route: SettingsRoute; navigate: SettingsNavigate }) {
  const lastNumber = useRef<string | null>(null);
  lastNumber.current = numberInView(route, lastNumber.current);
  const dialog = route.dialog;
  if (!dialog) return null;
  if (PER_NUMBER.has(dialog.kind) && lastNumber.current === null) return null;
  const title = DIALOG_TITLES[dialog.kind];
  return (
    <DialogShell open onOpenChange={(open) => !open && navigate.closeDialog()} title={title} level="dialog">
      <NotBuiltPane screen={title} />
    </DialogShell>
  );
}
