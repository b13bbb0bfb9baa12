// Compliance: what countries ask before they give a number, what the team
// has given once, and the writes that answer them.
export * from "./requirements";
export * from "./address";
export * from "./records";
export { countryName } from "./countryName";
export { complianceMode, type ComplianceMode } from "./mode";
export { COMPLIANCE_DOCUMENTS_ADDRESS } from "./documentsAddress";
export { ACCEPTED_UPLOADS, MAX_UPLOAD_BYTES, readPickedFile, uploadRefusal, type PickedFile } from "./uploads";
export {
  COMPLIANCE_KEY,
  SAVE_FAILED,
  checkKey,
  complianceKeys,
  complianceWrite,
  readCheck,
  replyData,
  useComplianceAddresses,
  useComplianceBundles,
  useComplianceCheck,
  useComplianceClassification,
  useComplianceDocuments,
  useComplianceFacts,
  type CheckQuestion,
  type ComplianceCheckView,
  type WriteResult,
} from "./queries";
export { nothingSaved, sendForm, serviceWrites, type FormWrites, type SavedPieces, type SendOutcome } from "./sending";
export { useRequirementsForm, type RequirementsForm } from "./useRequirementsForm";
