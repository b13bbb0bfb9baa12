// The comment editor with "@" teammate mentions, and its text form.
export { MentionEditor, type MentionEditorHandle, type MentionEditorProps, type MentionPerson } from "./MentionEditor";
export { docToText, textToDoc, matchPeople, PICKER_LIMIT } from "./mentionText";
