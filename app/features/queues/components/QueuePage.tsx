// A queue's settings page: "Open queue" for one that exists, then the form.
import { useSettingsPlace } from "../../../lib/settings";
import { usePermissions } from "../../../lib/profile";
import { ActionButton } from "../../../ui/foundations/buttons";
import { useUnsavedChangesQuestion } from "../../../ui/foundations/UnsavedChangesQuestion";
import { SettingRow, SettingsDrillPage } from "../../../ui/settings";
import { useQueueForm } from "../hooks/useQueueForm";
import { QueueFormFields } from "./QueueFormFields";

export function QueuePage({ queueId }: { queueId: string | null }) {
  const { navigate } = useSettingsPlace();
  const permissions = usePermissions();
  const state = useQueueForm(queueId, navigate.back);
  const question = useUnsavedChangesQuestion("settings-page", state.dirty, state.discard);
  if (state.isLoading) {
    return (
      <SettingsDrillPage>
        <p className="py-10 text-center text-[13px] text-fg-muted">Loading…</p>
      </SettingsDrillPage>
    );
  }
  return (
    <SettingsDrillPage onSave={() => void state.save()} saveLabel={state.editing ? "Save" : "Create queue"} saving={state.saving} canSave={state.canSave}>
      {queueId !== null && permissions.canManageNumbers && (
        <div className="border-b border-line">
          <SettingRow
            title="Open queue"
            description="Watch who is waiting, who is on duty, and how the queue has been doing."
            control={
              <ActionButton variant="secondary" onClick={() => navigate.open({ kind: "queue-live", id: queueId })}>
                Open
              </ActionButton>
            }
          />
        </div>
      )}
      <QueueFormFields state={state} />
      {question}
    </SettingsDrillPage>
  );
}
