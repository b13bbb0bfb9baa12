// Settings › Sounds: the team's library with preview, rename and delete.
import { useState } from "react";
import { durationText, matchesName, useSounds } from "../../lib/sounds";
import { AddSoundDialog, LibraryRowEdit, PreviewButton, RowManageButtons, useLibraryActions, type RowMode } from "../../ui/sounds";
import { matching, SettingsListPage, SettingsListRow, useListSearch } from "../../ui/settings";

const COLUMNS = [{ label: "Sound" }, { label: "Duration" }, { label: "Actions", align: "right" as const }];
const TEMPLATE = "minmax(240px, 1fr) 120px 56px";
const matchesSound = matching(matchesName);

export function SoundsSettingsPage() {
  const { sounds, isLoading } = useSounds();
  const actions = useLibraryActions();
  const { player, canManage } = actions;
  const { shown, search } = useListSearch(sounds, matchesSound);
  const [mode, setMode] = useState<RowMode>(null);
  return (
    <>
      <SettingsListPage
        breadcrumb="Sounds"
        description="Greetings and hold music your numbers can play."
        noun={{ singular: "sound", plural: "sounds" }}
        {...search}
        loading={isLoading}
        action={{ label: "Add sound", onClick: () => actions.setAddOpen(true), disabled: !canManage }}
        columns={COLUMNS}
        columnTemplate={TEMPLATE}
      >
        {shown.map((sound) =>
          mode?.id === sound.id ? (
            <div key={sound.id} role="row" className="flex min-h-12 items-center border-b border-line px-1" data-sound-row={sound.id}>
              <div role="cell" aria-colspan={COLUMNS.length} className="flex min-w-0 flex-1 items-center">
                <LibraryRowEdit sound={sound} kind={mode.kind} actions={actions} onClose={() => setMode(null)} />
              </div>
            </div>
          ) : (
            <SettingsListRow key={sound.id} columnTemplate={TEMPLATE} label={sound.name}>
              <span className="flex min-w-0 items-center gap-2.5" data-sound-row={sound.id}>
                {sound.url ? <PreviewButton playing={player.playingId === sound.id} onToggle={() => player.play(sound.id, sound.url)} /> : <span className="size-7 shrink-0" />}
                <span className="truncate">{sound.name}</span>
              </span>
              <span className="tabular-nums text-fg-muted">{sound.duration === null ? "—" : durationText(sound.duration)}</span>
              <span className="flex justify-end">
                {canManage && <RowManageButtons name={sound.name} noun="sound" onRename={() => setMode({ id: sound.id, kind: "rename" })} onDelete={() => setMode({ id: sound.id, kind: "delete" })} />}
              </span>
            </SettingsListRow>
          ),
        )}
      </SettingsListPage>
      <AddSoundDialog open={actions.addOpen} onOpenChange={actions.setAddOpen} level="dialog" />
    </>
  );
}
