// The pages' service client: the core and the generated operations.
export { initApiClient } from "./boot";
export { API_BASE_URL, APP_ENVIRONMENT, APP_VERSION } from "./build-settings";
export { CancelablePromise, CancelError } from "./cancelable-promise";
export { apiConfig, configureApiClient, getApiToken, setApiToken } from "./config";
export { ApiError, apiErrorMessage } from "./errors";
export { REQUEST_DEADLINE_MS, RequestTimeoutError, TIMEOUT_MESSAGE, UPLOAD_DEADLINE_MS } from "./deadline";
export { runGuardedMutation } from "./guarded-mutation";
export { encodePathSegment, PathSegmentError } from "./path-segment";
export { queryClient } from "./query-client";
export { request } from "./request";
export { retryThrice, retryTwice, retryUnlessDenied } from "./retry";
export { TOKEN_STORAGE_KEY, tokenStore } from "./token-store";
export type { ApiEnvelope, ApiErrorDetail, ApiRequestOptions, QueryValue } from "./types";
export * from "./enums";
export * from "./operations";
