// Notices of the home screen: the get-app strip on phones, the account-verification
// strip with its documents dialog, and "Balance added" after a top-up.
export { GetAppBanner } from "./getApp/GetAppBanner";
export { VerificationBanner } from "./verification/VerificationBanner";
export type { RequirementsFormSlot, RequirementsFormSlotProps, RequirementsFormState } from "./verification/DocumentsDialog";
export { BalanceAddedDialog } from "./balance/BalanceAddedDialog";
export { markTopUpStarted } from "./balance/balanceAdded";
