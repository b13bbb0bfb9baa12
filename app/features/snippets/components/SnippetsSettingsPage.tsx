import { useState } from "react";
import { ConfirmDialog } from "../../../ui/foundations/ConfirmDialog";
import { MenuItem } from "../../../ui/foundations/Menu";
import { error as showError, success as showSuccess } from "../../../ui/foundations/toastStore";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { matching, RowActionsMenu, SettingsListPage, SettingsListRow, useListSearch } from "../../settings";
import { removeSnippet } from "../api/snippetOperations";
import { useSnippets, useWorkspaceNumbers, type WorkspaceNumber } from "../hooks/useSnippets";
import type { SnippetEntry } from "../snippetShape";
import { SnippetEditorDialog } from "./SnippetEditorDialog";

const COLUMNS = [{ label: "Name" }, { label: "Visibility" }, { label: "Available on" }, { label: "Actions", align: "right" as const }];
const TEMPLATE = "minmax(0,1fr) 120px 160px 64px";
const NOUN = { singular: "snippet", plural: "snippets" };
const matchesSnippet = matching<SnippetEntry>((s, q) => s.name.toLowerCase().includes(q) || s.body.toLowerCase().includes(q));

/** "All numbers", or the first number's name (else its number) and " +{n}" for the others. */
export function availableOnText(numberIds: readonly string[], numbers: readonly WorkspaceNumber[]): string {
  if (numberIds.length === 0) return "All numbers";
  const first = numbers.find((n) => n.id === numberIds[0]);
  const more = numberIds.length > 1 ? ` +${numberIds.length - 1}` : "";
  if (!first) return numberIds.length === 1 ? "1 number" : `${numberIds.length} numbers`;
  const label = first.name && first.name !== "Number" ? first.name : displayNumber(first.e164);
  return `${label}${more}`;
}

export function SnippetsSettingsPage() {
  const { snippets, loaded } = useSnippets();
  const numbers = useWorkspaceNumbers();
  const { shown, search } = useListSearch(snippets, matchesSnippet);
  const [editing, setEditing] = useState<{ snippet: SnippetEntry | null } | null>(null);
  const [deleting, setDeleting] = useState<SnippetEntry | null>(null);

  const confirmDelete = async () => {
    if (!deleting) return true;
    const result = await removeSnippet(deleting.id);
    if (!result.success) {
      showError(result.error);
      return false;
    }
    showSuccess("Snippet deleted");
    return true;
  };

  return (
    <>
      <SettingsListPage
        description="Saved messages you can drop into any conversation with a slash."
        noun={NOUN}
        {...search}
        loading={!loaded}
        action={{ label: "New snippet", onClick: () => setEditing({ snippet: null }) }}
        columns={COLUMNS}
        columnTemplate={TEMPLATE}
      >
        {snippets.length > 0 && (
          <p className="px-3 pt-2 text-[12px] text-fg-muted">
            {shown.length} of {snippets.length} snippets
          </p>
        )}
        {shown.map((s) => (
          <SettingsListRow key={s.id} columnTemplate={TEMPLATE} label={s.name} onClick={() => setEditing({ snippet: s })}>
            <span className="flex min-w-0 flex-col">
              <span className="truncate font-medium">{s.name}</span>
              <span className="truncate text-[12px] text-fg-muted">{s.body}</span>
            </span>
            <span>
              <span className="rounded-full bg-sunken px-2 py-0.5 text-[11px] font-medium text-fg-muted">{s.visibility === "personal" ? "Just me" : "Whole team"}</span>
            </span>
            <span className="truncate text-fg-muted">{availableOnText(s.numberIds, numbers)}</span>
            <RowActionsMenu label="Snippet actions">
              <MenuItem onSelect={() => setEditing({ snippet: s })}>Edit snippet</MenuItem>
              <MenuItem tone="destructive" onSelect={() => setDeleting(s)}>
                Delete snippet
              </MenuItem>
            </RowActionsMenu>
          </SettingsListRow>
        ))}
      </SettingsListPage>
      <SnippetEditorDialog open={editing !== null} onOpenChange={(open) => !open && setEditing(null)} snippet={editing?.snippet ?? null} />
      <ConfirmDialog
        open={deleting !== null}
        onOpenChange={(open) => !open && setDeleting(null)}
        title="Delete snippet"
        message={
          deleting && (
            <>
              <strong>{deleting.name}</strong> {deleting.visibility === "personal" ? "will be gone from your own list." : "will be gone for everyone on the team."} Messages already sent are untouched.
            </>
          )
        }
        confirmLabel="Delete snippet"
        busyLabel="Deleting…"
        destructive
        onConfirm={confirmDelete}
      />
    </>
  );
}
