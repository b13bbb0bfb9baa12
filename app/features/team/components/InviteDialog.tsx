// "Invite teammates": addresses with a live preview of each and of the seat cost.
import { useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { inviteUser } from "../../../lib/api";
import { ActionButton, PlainButton } from "../../../ui/foundations/buttons";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { TextInput } from "../../../ui/foundations/fields";
import { error as showError, success as showSuccess } from "../../../ui/foundations/toastStore";
import { Icon } from "../../../ui/icons/Icon";
import { useInvitePreview } from "../hooks/useInvitePreview";
import { refetchMembers } from "../hooks/useTeamMembers";
import { inviteAddresses, invitedText, rowNotes, seatLine } from "../model/invites";

// The billing screens' keys: their plans and overview count seats.
const BILLING_KEYS = [["billing", "plans"], ["billing", "overview"]] as const;

export function InviteDialog({ onClose }: { onClose(): void }) {
  const client = useQueryClient();
  const [rows, setRows] = useState<{ id: number; text: string }[]>([{ id: 0, text: "" }]);
  const [nextId, setNextId] = useState(1);
  const [sending, setSending] = useState(false);
  const addresses = inviteAddresses(rows.map((r) => r.text));
  const { preview, arrived, failed, loading, retry } = useInvitePreview(addresses);
  const notes = rowNotes(rows.map((r) => r.text), preview);
  const line = seatLine(preview?.seats ?? null);
  const canSend = addresses.length > 0 && arrived && !loading && !sending;

  const send = async () => {
    if (!canSend) return;
    setSending(true);
    try {
      const reply = await inviteUser({ emails: addresses });
      if (!reply?.success) {
        showError(reply?.message || "Couldn't send invites");
        return;
      }
      const data = (reply.data ?? {}) as { invited?: unknown };
      showSuccess(invitedText(typeof data.invited === "number" ? data.invited : 0, addresses.length));
      await Promise.allSettled([...BILLING_KEYS.map((queryKey) => client.invalidateQueries({ queryKey })), refetchMembers()]);
      onClose();
    } catch (error) {
      showError((error as { body?: { message?: string } })?.body?.message || "Couldn't send invites");
    } finally {
      setSending(false);
    }
  };

  return (
    <DialogShell
      open
      onOpenChange={(open) => !open && onClose()}
      title="Invite teammates"
      width={520}
      footer={
        <>
          <ActionButton variant="secondary" onClick={onClose}>
            Cancel
          </ActionButton>
          <ActionButton disabled={!canSend} onClick={() => void send()}>
            {sending ? "Sending…" : `Invite${line.pay ? ` & pay ${line.pay}` : ""}`}
          </ActionButton>
        </>
      }
    >
      <div className="flex flex-col gap-2">
        <span className="text-[13px] font-medium">Team member emails</span>
        <div className="flex max-h-[220px] flex-col gap-2 overflow-y-auto" data-invite-rows="">
          {rows.map((row, i) => (
            <div key={row.id} className="flex flex-col gap-1">
              <div className="flex items-center gap-2">
                <TextInput
                  type="email"
                  aria-label={`Email ${i + 1}`}
                  placeholder="name@company.com"
                  value={row.text}
                  autoFocus={i === rows.length - 1}
                  onChange={(e) => setRows(rows.map((r) => (r.id === row.id ? { ...r, text: e.target.value } : r)))}
                  className="min-w-0 flex-1"
                />
                {rows.length > 1 && (
                  <PlainButton aria-label="Remove this row" onClick={() => setRows(rows.filter((r) => r.id !== row.id))} className="flex size-7 items-center justify-center rounded-md text-fg-muted hover:bg-hover hover:text-fg">
                    <Icon name="close" size={14} />
                  </PlainButton>
                )}
              </div>
              {notes[i] && <span className="text-[12px] text-amber-600 dark:text-amber-400">{notes[i]}</span>}
            </div>
          ))}
        </div>
        <PlainButton
          onClick={() => {
            setRows([...rows, { id: nextId, text: "" }]);
            setNextId(nextId + 1);
          }}
          className="flex items-center gap-1 self-start text-[13px] font-medium text-accent hover:underline"
        >
          <Icon name="plus" size={14} /> Add another
        </PlainButton>
      </div>
      {addresses.length > 0 && (
        <div className="flex flex-col gap-1 rounded-lg border border-line bg-sunken px-3 py-2.5" data-seat-line="">
          {loading ? (
            <>
              <span className="h-3.5 w-40 animate-pulse rounded bg-line" />
              <span className="h-3 w-64 animate-pulse rounded bg-line" />
            </>
          ) : failed ? (
            // A preview that failed prices nothing: it says so, never "No new seats".
            <div role="alert" className="flex items-center justify-between gap-3">
              <span className="flex flex-col gap-0.5">
                <span className="text-[13px] font-medium text-danger">Could not price these invitations</span>
                <span className="text-[12px] text-fg-muted">Invite stays off until we know what they cost.</span>
              </span>
              <ActionButton variant="secondary" onClick={retry}>
                Try again
              </ActionButton>
            </div>
          ) : (
            <>
              <span className="text-[13px] font-medium">{line.title}</span>
              <span className="text-[12px] text-fg-muted">{line.detail}</span>
            </>
          )}
        </div>
      )}
    </DialogShell>
  );
}
