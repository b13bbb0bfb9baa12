import { useEffect, useState } from "react";
import { ActionButton } from "../../../ui/foundations/buttons";
import { error as toastError } from "../../../ui/foundations/toastStore";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { SettingsDrillPage, SettingsItem, SettingsSection } from "../../../ui/settings";
import { renameSender } from "../api/senders";
import { useSender, type WhatsappSender } from "../hooks/useWhatsappRows";
import { SenderUsersDialog } from "./SenderUsersDialog";

function NameEditor({ sender }: { sender: WhatsappSender }) {
  const [editing, setEditing] = useState(false);
  const [value, setValue] = useState(sender.name);
  const [saving, setSaving] = useState(false);
  useEffect(() => {
    if (!editing) setValue(sender.name);
  }, [sender.name, editing]);
  const save = async () => {
    const next = value.trim();
    if (next === sender.name) return setEditing(false);
    setSaving(true);
    const result = await renameSender(sender.serverId, next);
    setSaving(false);
    if (!result.ok) return toastError("Could not rename this sender");
    setEditing(false);
  };
  if (!editing) {
    return (
      <button type="button" onClick={() => setEditing(true)} aria-label="Edit name" className="rounded-md px-2 py-1 text-[13px] text-fg hover:bg-hover">
        {sender.name}
      </button>
    );
  }
  return (
    <form
      className="flex items-center gap-2"
      onSubmit={(e) => {
        e.preventDefault();
        void save();
      }}
    >
      <input
        autoFocus
        aria-label="Name"
        value={value}
        disabled={saving}
        onChange={(e) => setValue(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === "Escape") {
            e.preventDefault();
            setEditing(false);
          }
        }}
        className="h-8 w-[220px] rounded-md border border-line bg-surface px-2 text-[13px] outline-none focus:border-accent"
      />
      <ActionButton type="submit" disabled={saving}>
        Save
      </ActionButton>
    </form>
  );
}

/** A sender's own settings: what it is called and who may use it. */
export function SenderSections({ sender }: { sender: WhatsappSender }) {
  const [usersOpen, setUsersOpen] = useState(false);
  const names = sender.users.map((u) => u.name?.trim() || u.email || "Teammate");
  return (
    <div className="flex flex-col gap-6">
      <SettingsSection title="Name">
        <SettingsItem title="Name" description="What this sender is called across the app; it does not change how it appears on WhatsApp." control={<NameEditor sender={sender} />} />
      </SettingsSection>
      <SettingsSection title="Users">
        <SettingsItem
          title={names.length > 0 ? names.join(", ") : "No users yet"}
          description="Only these teammates can read and reply to this sender. Anyone removed loses its conversations."
          control={
            <ActionButton variant="secondary" onClick={() => setUsersOpen(true)}>
              {sender.users.length === 0 ? "Add users" : "Manage users"}
            </ActionButton>
          }
        />
      </SettingsSection>
      {usersOpen ? <SenderUsersDialog sender={sender} onClose={() => setUsersOpen(false)} /> : null}
    </div>
  );
}

export function SenderSettingsPage({ senderId }: { senderId: string }) {
  const sender = useSender(senderId);
  return (
    <SettingsDrillPage heading={sender ? sender.name : "WhatsApp sender"}>
      {sender ? (
        <>
          <p className="mb-4 text-[13px] text-fg-muted">{displayNumber(sender.e164)}</p>
          <SenderSections sender={sender} />
        </>
      ) : (
        <p className="text-[13px] text-fg-muted">Loading…</p>
      )}
    </SettingsDrillPage>
  );
}
