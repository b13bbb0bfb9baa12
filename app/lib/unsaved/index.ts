// Unsaved changes: editors register, exits ask them first.
export * from "./unsavedChanges";
export { useUnsavedChangesGuard } from "./useUnsavedChangesGuard";
export { UnsavedAreaContext, useUnsavedArea } from "./unsavedArea";
