/// <reference types="vite/client" />

interface ImportMetaEnv {
  /** The service's API base URL for this build. */
  readonly VITE_API_BASE_URL?: string;
  /** The app-store pages the get-app banner links to. */
  readonly VITE_IPHONE_APP_URL?: string;
  readonly VITE_ANDROID_APP_URL?: string;
  /** Where documents for a held number are sent by hand. */
  readonly VITE_COMPLIANCE_DOCUMENTS_ADDRESS?: string;
  /** The sales contact the enterprise plan's button writes to. */
  readonly VITE_SALES_EMAIL?: string;
}
