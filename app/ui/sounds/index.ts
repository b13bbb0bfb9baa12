// The sound screens' shared pieces: the library picker and field, the clip
// dialog with its recorder, step audio and the voicemail greeting picker.
export { SoundPicker, type SoundPickerProps } from "./SoundPicker";
export { SoundField, type SoundFieldProps } from "./SoundField";
export { ClipDialog, ADD_SOUND_TEXTS, type ClipTexts, type ClipToSave } from "./ClipDialog";
export { AddSoundDialog } from "./AddSoundDialog";
export { UploadBox } from "./UploadBox";
export { RecorderPanel, RECORDED_CLIP_ID } from "./RecorderPanel";
export { DeleteRow, RenameRow, RowManageButtons, PreviewButton, IconAction, type RowMode } from "./parts";
export { useLibraryActions, type LibraryActions } from "./useLibraryActions";
export { LibraryRowEdit } from "./LibraryRowEdit";
export { PlaySourceEditor, GENERATE_FAILED, UPLOAD_FAILED, CLIP_UPDATE_FAILED } from "./PlaySourceEditor";
export { VoicemailConfigPicker } from "./VoicemailConfigPicker";
export { VoicemailConfigDialog } from "./VoicemailConfigDialog";
export { VoicePicker, SpeedMenu } from "./VoicePicker";
