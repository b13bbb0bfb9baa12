import { isDesktopShell } from "./detect";
import { shellPageObject } from "./page-object";

function warn(command: string, error: unknown): void {
  console.warn(`ring listener ${command} failed`, error);
}

function call<T>(command: string, args?: Record<string, unknown>): Promise<T> {
  const page = shellPageObject();
  if (!page) return Promise.reject(new Error("shell page object missing"));
  return page.core.invoke<T>(command, args);
}

/**
 * Sends a native command and forgets it. Outside a shell it does nothing;
 * a failure is only a console warning, the caller is never told.
 */
export function invokeShell(command: string, args?: Record<string, unknown>): void {
  if (!isDesktopShell) return;
  try {
    call(command, args).catch((error: unknown) => warn(command, error));
  } catch (error) {
    warn(command, error);
  }
}

/** Awaits a native command's result: null outside a shell, on failure or when it answers nothing. */
export async function invokeShellValue<T>(command: string, args?: Record<string, unknown>): Promise<T | null> {
  if (!isDesktopShell) return null;
  try {
    const value = await call<T>(command, args);
    return value ?? null;
  } catch (error) {
    warn(command, error);
    return null;
  }
}
