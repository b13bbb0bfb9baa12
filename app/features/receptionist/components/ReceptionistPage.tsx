// A number's "AI receptionist" settings page: the editor with Back and Save.
import { useContext } from "react";
import { useFlag } from "../../../lib/flags";
import { SettingsPlaceContext } from "../../../lib/settings";
import { useUnsavedChangesQuestion } from "../../../ui/foundations/UnsavedChangesQuestion";
import { SettingsDrillPage } from "../../settings";
import { useReceptionistEditor } from "../hooks/useReceptionistEditor";
import { PreviewPanel } from "../preview/PreviewPanel";
import { ReceptionistEditorBody } from "./ReceptionistEditor";

export function ReceptionistPage({ numberId }: { numberId: string }) {
  const editor = useReceptionistEditor(numberId);
  const previewOn = useFlag("enable_receptionist_preview");
  const place = useContext(SettingsPlaceContext);
  const question = useUnsavedChangesQuestion("settings-page", editor.dirty, editor.discard);
  const save = async () => {
    if (await editor.save()) place?.navigate.back();
  };
  return (
    <SettingsDrillPage heading="AI receptionist" onSave={() => void save()} saving={editor.saving} canSave={editor.ready} backDisabled={editor.saving} overlay={previewOn && editor.ready ? <PreviewPanel numberId={numberId} lineName={editor.lineName} draft={editor.draft} saved={editor.data.receptionistId !== null} /> : null}>
      <div className="max-w-[764px]">
        <ReceptionistEditorBody editor={editor} clipLevel="nested" />
      </div>
      {question}
    </SettingsDrillPage>
  );
}
