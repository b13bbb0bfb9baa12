import { useState } from "react";
import { deleteSenderId } from "../../../lib/api";
import { countryName, replyData } from "../../../lib/compliance";
import { own } from "../../../lib/lookup";
import { SENDER_BADGES, senderDetail, useSenderIdCountries, useSenderIds, type SenderIdRow } from "../../../lib/texting";
import { cn } from "../../../ui/foundations/cn";
import { ConfirmDialog } from "../../../ui/foundations/ConfirmDialog";
import { MenuItem } from "../../../ui/foundations/Menu";
import { error as toastError } from "../../../ui/foundations/toastStore";
import { matching, RowActionsMenu, SettingsListPage, SettingsListRow, useListSearch } from "../../../ui/settings";
import { SenderIdDialog, writeError } from "./SenderIdDialog";

const COLUMNS = [{ label: "Sender ID" }, { label: "Status" }, { label: "Detail" }, { label: "Actions", align: "right" as const }];
const TEMPLATE = "minmax(180px,1.4fr) 120px minmax(160px,2fr) 64px";
const TONES = {
  approved: "bg-green-100 text-green-800 dark:bg-green-900/40 dark:text-green-200",
  pending: "bg-amber-100 text-amber-900 dark:bg-amber-900/40 dark:text-amber-100",
  refused: "bg-danger-soft text-danger",
};
const NO_SENDER_IDS: SenderIdRow[] = [];
const matchesSenderId = matching<SenderIdRow>((s, q) => s.name.toLowerCase().includes(q) || countryName(s.isoCountry).toLowerCase().includes(q));

export function SenderIdsTab() {
  const senderIds = useSenderIds();
  const { countries } = useSenderIdCountries();
  const [dialog, setDialog] = useState<{ refiling: SenderIdRow | null } | null>(null);
  const [deleting, setDeleting] = useState<SenderIdRow | null>(null);
  const { shown, search } = useListSearch(senderIds ?? NO_SENDER_IDS, matchesSenderId);

  // The question is answered either way: a refusal (a number still sends
  // under it) shows the service's reason over the list, where the user can
  // act on it; left open, the question would hide the list and hold the
  // focus on nothing, with no way to succeed.
  const remove = async () => {
    if (!deleting) return false;
    try {
      await replyData(deleteSenderId(deleting.id));
    } catch (error) {
      toastError(writeError(error));
    }
    return true;
  };

  return (
    <>
      <SettingsListPage
        description="The name texts go out under on numbers that cannot receive them. We register it with the carriers for you."
        noun={{ singular: "sender ID", plural: "sender IDs" }}
        {...search}
        loading={senderIds === null}
        action={{ label: "Register a sender ID", onClick: () => setDialog({ refiling: null }), disabled: countries.length === 0 }}
        columns={COLUMNS}
        columnTemplate={TEMPLATE}
      >
        {shown.map((s) => {
          const badge = own(SENDER_BADGES, s.status) ?? SENDER_BADGES.pending!;
          const refused = s.status === "rejected";
          return (
            <SettingsListRow key={s.id} columnTemplate={TEMPLATE} label={s.name} onClick={refused ? () => setDialog({ refiling: s }) : undefined}>
              <span className="flex min-w-0 flex-col">
                <span className={cn("truncate font-medium", refused && "text-fg-subtle")}>{s.name}</span>
                <span className="truncate text-[12px] text-fg-muted">
                  {countryName(s.isoCountry)} · {s.useCase}
                </span>
              </span>
              <span>
                <span className={cn("rounded-full px-2 py-0.5 text-[11px] font-medium", TONES[badge.tone])}>{badge.text}</span>
              </span>
              <span className="text-[12px] text-fg-muted">{senderDetail(s)}</span>
              <RowActionsMenu label="Sender ID actions">
                {refused && <MenuItem onSelect={() => setDialog({ refiling: s })}>Edit</MenuItem>}
                <MenuItem tone="destructive" onSelect={() => setDeleting(s)}>
                  Delete
                </MenuItem>
              </RowActionsMenu>
            </SettingsListRow>
          );
        })}
      </SettingsListPage>
      <SenderIdDialog open={dialog !== null} refiling={dialog?.refiling ?? null} countries={countries} onClose={() => setDialog(null)} />
      <ConfirmDialog
        open={deleting !== null}
        onOpenChange={(open) => !open && setDeleting(null)}
        title={`Delete ${deleting?.name ?? ""}?`}
        message="Numbers in its country stop sending under it, and registering it again starts the carriers' review over."
        confirmLabel="Delete"
        busyLabel="Deleting…"
        destructive
        onConfirm={remove}
      />
    </>
  );
}
