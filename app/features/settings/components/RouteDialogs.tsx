import { useRef, type ReactNode } from "react";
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

/** Dialog screens by entry kind: each renders its own dialog and calls close when done. */
export type SettingsDialogScreens = { [K in SettingsDialogEntry["kind"]]?: (entry: Extract<SettingsDialogEntry, { kind: K }>, close: () => void) => ReactNode };

const PER_NUMBER = new Set<SettingsDialogEntry["kind"]>(["ring-targets", "users", "call-flow"]);

/**
 * The dialogs the route opens. A number's dialogs show only while a number
 * is in view (the last number found stays in force while none is); closing
 * any of them clears the route's dialog.
 */
export function RouteDialogs({ route, navigate, dialogs = {} }: { route: SettingsRoute; navigate: SettingsNavigate; dialogs?: SettingsDialogScreens }) {
  const lastNumber = useRef<string | null>(null);
  lastNumber.current = numberInView(route, lastNumber.current);
  const dialog = route.dialog;
  if (!dialog) return null;
  if (PER_NUMBER.has(dialog.kind) && lastNumber.current === null) return null;
  const render = dialogs[dialog.kind] as ((entry: SettingsDialogEntry, close: () => void) => ReactNode) | undefined;
  if (render) return <>{render(dialog, () => navigate.closeDialog())}</>;
  const title = DIALOG_TITLES[dialog.kind];
  return (
    <DialogShell open onOpenChange={(open) => !open && navigate.closeDialog()} title={title} level="dialog">
      <NotBuiltPane screen={title} />
    </DialogShell>
  );
}
