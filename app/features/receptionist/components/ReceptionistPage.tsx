// A number's "AI receptionist" settings page: the editor with Back and Save.
import { useContext, type ReactNode } from "react";
import { SettingsPlaceContext } from "../../../lib/settings";
import { SettingsDrillPage } from "../../settings";
import { useReceptionistEditor, type ReceptionistEditor } from "../hooks/useReceptionistEditor";
import { ReceptionistEditorBody } from "./ReceptionistEditor";

export function ReceptionistPage({ numberId, preview }: { numberId: string; preview?: (editor: ReceptionistEditor) => ReactNode }) {
  const editor = useReceptionistEditor(numberId);
  const place = useContext(SettingsPlaceContext);
  const save = async () => {
    if (await editor.save()) place?.navigate.back();
  };
  return (
    <SettingsDrillPage heading="AI receptionist" onSave={() => void save()} saving={editor.saving} canSave={editor.ready} backDisabled={editor.saving} overlay={preview?.(editor)}>
      <div className="max-w-[764px]">
        <ReceptionistEditorBody editor={editor} clipLevel="nested" />
      </div>
    </SettingsDrillPage>
  );
}
