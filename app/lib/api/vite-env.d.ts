/// <reference types="vite/client" />

interface ImportMetaEnv {
  /** The service's API base URL for this build. */
  readonly VITE_API_BASE_URL?: string;
}
