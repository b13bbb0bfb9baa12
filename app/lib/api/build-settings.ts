import { version } from "../../../package.json";

/**
 * The service's API base URL, fixed when the pages are built
 * (VITE_API_BASE_URL). The default is the local stand-in service that
 * `make run` starts on this port.
 */
export const DEFAULT_API_BASE_URL = "http://127.0.0.1:8787";

export const API_BASE_URL: string = import.meta.env.VITE_API_BASE_URL || DEFAULT_API_BASE_URL;

/** The application version the pages send and show: the package's own. */
export const APP_VERSION: string = version;

/** The deployment environment the pages report. */
export const APP_ENVIRONMENT = "prod";
