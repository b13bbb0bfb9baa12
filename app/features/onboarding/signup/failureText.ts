import { apiErrorMessage } from "../../../lib/api";

export const FALLBACK_FAILURE = "Something went wrong. Please try again.";

/** The service's text for a failed call, else a fixed one. */
export const failureText = (error: unknown) => apiErrorMessage(error) ?? FALLBACK_FAILURE;
