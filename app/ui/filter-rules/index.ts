// The rule editor of the call filter: the "Filter" chip, its rows and value editors.
export { RuleEditorChip, chipLook, DEFAULT_CLEAR_TOOLTIP, type RuleEditorChipProps, type ChipLook } from "./RuleEditorChip";
export { usePeopleChoices, useNumberChoices, type PersonChoice, type NumberChoice } from "./choices";
export { RuleIcon } from "./RuleIcon";
export { useCommitLater, COMMIT_DELAY_MS } from "./useCommitLater";
