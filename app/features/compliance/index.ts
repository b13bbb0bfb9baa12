// Compliance screens: the Compliance settings tab, the requirements form and
// its pieces (for the buy-number dialog, the documents dialog and set-up),
// the address dialog and the notice on a held number.
export { ComplianceTab } from "./components/ComplianceTab";
export { CountryRequirementsForm, type CountryFormState, type CountryRequirementsFormProps } from "./components/CountryRequirementsForm";
export { RequirementsList } from "./components/RequirementsList";
export { ClassificationBox } from "./components/ClassificationBox";
export { AddressDialog, type AddressDialogProps } from "./components/AddressDialog";
export { HeldNumberNotice } from "./components/HeldNumberNotice";
export { StatusBadge } from "./components/StatusBadge";
