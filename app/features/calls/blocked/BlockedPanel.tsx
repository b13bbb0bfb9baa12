// What the call window shows instead of the call while the engine holds a
// blocking error: the error's title in the alarm colour over the dialled
// number, the explanation, what the user can do about it, and "Dismiss".
import { openSettings } from "../../../lib/settings";
import { useDocumentsOpener } from "../../../lib/verification";
import { ActionButton } from "../../../ui/foundations/buttons";
import { Text } from "../../../ui/foundations/Text";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import type { CallError, CallPlatform } from "../engine/types";
import { blockedText, type MicHost } from "./blockedKind";
import { pageMicHost } from "./micHost";
import { useBlocked } from "./useBlocked";

export interface BlockedPanelProps {
  error: CallError;
  /** The number dialled (E.164), shown formatted; empty for none. */
  number: string;
  /** Clears the error and closes the window. */
  dismiss: () => void;
  mic: CallPlatform["mic"];
  permissions: { canManageBilling: boolean; canManageNumbers: boolean };
  host?: MicHost;
}

export function BlockedPanel({ error, number, dismiss, mic, permissions, host = pageMicHost }: BlockedPanelProps) {
  const { kind, askForMic } = useBlocked({ error, mic, ...permissions, onGranted: dismiss });
  const openDocuments = useDocumentsOpener();
  const text = blockedText(kind, error, host);

  let action: { label: string; run: () => void } | null = null;
  if (kind === "add_funds") {
    action = {
      label: "Add funds",
      run: () => {
        dismiss();
        openSettings("billing");
      },
    };
  } else if (kind === "verify" && openDocuments) {
    action = {
      label: "Upload documents",
      run: () => {
        dismiss();
        openDocuments();
      },
    };
  } else if (askForMic) {
    action = { label: "Allow microphone", run: () => void askForMic() };
  }

  return (
    <section aria-label="Call blocked" data-blocked-kind={kind} className="flex flex-1 flex-col items-center justify-center gap-4 px-8 py-6 text-center">
      <div className="flex flex-col items-center gap-1">
        <Text role="status" className="font-semibold text-danger" data-blocked-title="">
          {error.title}
        </Text>
        {number && <Text className="text-[20px] leading-[28px] font-medium text-fg">{displayNumber(number)}</Text>}
      </div>
      <Text size="compact" className="max-w-[320px] text-fg-muted" data-blocked-text="">
        {text}
      </Text>
      <div className="flex flex-col items-stretch gap-2">
        {/* What to do next has the focus, so Enter does it (or dismisses). */}
        {action && (
          <ActionButton autoFocus onClick={action.run}>
            {action.label}
          </ActionButton>
        )}
        <ActionButton variant="secondary" autoFocus={!action} onClick={dismiss}>
          Dismiss
        </ActionButton>
      </div>
    </section>
  );
}
