/**
 * Where documents are sent by hand for a held number, fixed when the pages
 * are built (VITE_COMPLIANCE_DOCUMENTS_ADDRESS).
 */
export const DEFAULT_DOCUMENTS_ADDRESS = "documents@quillmere.com";

export const COMPLIANCE_DOCUMENTS_ADDRESS: string = import.meta.env.VITE_COMPLIANCE_DOCUMENTS_ADDRESS || DEFAULT_DOCUMENTS_ADDRESS;
