import { ApiError } from "./errors";

const DENIED = new Set([401, 403, 404]);

function status(error: unknown): unknown {
  if (error instanceof ApiError) return error.status;
  if (error && typeof error === "object" && "status" in error) return (error as { status: unknown }).status;
  return undefined;
}

/** A read's retry predicate: never after 401, 403 or 404; otherwise while fewer than `max` failures. */
export function retryUnlessDenied(max = 3): (failureCount: number, error: unknown) => boolean {
  return (failureCount, error) => {
    const code = status(error);
    if (typeof code === "number" && DENIED.has(code)) return false;
    return failureCount < max;
  };
}

export const retryTwice = retryUnlessDenied(2);
export const retryThrice = retryUnlessDenied(3);
