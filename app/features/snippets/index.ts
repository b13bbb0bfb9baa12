// Snippets: the "/" menu composers use, the editor, and the settings tab.
export { SnippetsSettingsPage } from "./components/SnippetsSettingsPage";
export { SnippetEditorDialog } from "./components/SnippetEditorDialog";
export { SlashMenu } from "./components/SlashMenu";
export { useSlashMenu, type SnippetContext, type EditorStart, type SlashMenuState } from "./hooks/useSlashMenu";
export { useSnippets } from "./hooks/useSnippets";
export { fillSnippet, snippetFields, SNIPPET_VARIABLES, type SnippetFields } from "./variables";
export { smsLength, smsCounterText } from "./smsLength";
