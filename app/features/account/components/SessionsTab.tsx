// The "Sessions" tab: every place the account is signed in, with remote sign-out.
import { useState } from "react";
import { ConfirmDialog } from "../../../ui/foundations/ConfirmDialog";
import { MenuItem } from "../../../ui/foundations/Menu";
import { error as showError, success as showSuccess } from "../../../ui/foundations/toastStore";
import { RowActionsMenu, SettingsListPage, SettingsListRow, useListSearch } from "../../settings";
import { revokeSessionById, useCurrentSessionId, useSessions } from "../hooks/useSessions";
import { searchSessions, sessionTimeText, type SessionEntry } from "../model/sessions";

const COLUMNS = [{ label: "Device" }, { label: "Signed in from" }, { label: "Signed in" }, { label: "Last used" }, { label: "Actions", align: "right" as const }];
const TEMPLATE = "minmax(0,1.6fr) minmax(0,1fr) 110px 110px 64px";
const NOUN = { singular: "session", plural: "sessions" };

export function SessionsTab({ now = Date.now }: { now?: () => number }) {
  const { sessions, loaded } = useSessions(now);
  const currentId = useCurrentSessionId();
  const { shown, search } = useListSearch(sessions, searchSessions);
  const [revoking, setRevoking] = useState<SessionEntry | null>(null);
  const at = now();

  const confirm = async () => {
    if (!revoking) return true;
    const result = await revokeSessionById(revoking.id);
    if (!result.success) {
      showError(result.error);
      return false;
    }
    showSuccess("Device signed out");
    return true;
  };

  return (
    <>
      <SettingsListPage
        description="Everywhere your account is signed in. Sign out a device you do not recognise."
        noun={NOUN}
        {...search}
        loading={!loaded}
        columns={COLUMNS}
        columnTemplate={TEMPLATE}
      >
        {shown.map((s) => (
          <SettingsListRow key={s.id} columnTemplate={TEMPLATE} label={s.label}>
            <span className="flex min-w-0 flex-col">
              <span className="flex items-center gap-2">
                <span className="truncate font-medium">{s.label}</span>
                {s.id === currentId && <span className="shrink-0 rounded-full bg-accent-soft px-1.5 py-0.5 text-[11px] font-medium text-accent">This device</span>}
              </span>
              {s.appVersion && <span className="truncate text-[12px] text-fg-muted">Version {s.appVersion}</span>}
            </span>
            <span className="truncate text-fg-muted">{s.ipAddress || "Unknown"}</span>
            <span className="text-fg-muted">{sessionTimeText(s.signedInAt, at)}</span>
            <span className="text-fg-muted">{sessionTimeText(s.lastUsedAt, at)}</span>
            <RowActionsMenu label="Session actions" available={currentId !== null && s.id !== currentId}>
              <MenuItem tone="destructive" onSelect={() => setRevoking(s)}>
                Sign out device
              </MenuItem>
            </RowActionsMenu>
          </SettingsListRow>
        ))}
      </SettingsListPage>
      <ConfirmDialog
        open={revoking !== null}
        onOpenChange={(open) => !open && setRevoking(null)}
        title="Sign out this device"
        message={
          revoking && (
            <>
              <strong>{revoking.label}</strong> will be signed out straight away, not at its next refresh. Signing back in on it works as usual.
            </>
          )
        }
        confirmLabel="Sign out device"
        busyLabel="Signing out…"
        destructive
        onConfirm={confirm}
      />
    </>
  );
}
