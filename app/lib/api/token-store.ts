import { invokeShell } from "../shell/invoke";
import { shellBaseUrl } from "../shell/base-url";
import { localStorageOrNull } from "../stores/local-storage";
import { API_BASE_URL } from "./build-settings";

export const TOKEN_STORAGE_KEY = "quillmere-auth-token";

/** Hands the session to the desktop shell (nothing happens in a browser). */
export function handSessionToShell(token: string): void {
  invokeShell("set_session", { baseUrl: shellBaseUrl(API_BASE_URL), token });
}

/** The stored bearer token, kept in local storage as a raw string. */
export const tokenStore = {
  get(): string | null {
    try {
      return localStorageOrNull()?.getItem(TOKEN_STORAGE_KEY) ?? null;
    } catch {
      return null;
    }
  },

  set(token: string): void {
    localStorageOrNull()?.setItem(TOKEN_STORAGE_KEY, token);
    handSessionToShell(token);
  },

  clear(): void {
    localStorageOrNull()?.removeItem(TOKEN_STORAGE_KEY);
    invokeShell("clear_session");
  },

  hasStoredToken(): boolean {
    const token = tokenStore.get();
    return token !== null && token !== "";
  },
};
