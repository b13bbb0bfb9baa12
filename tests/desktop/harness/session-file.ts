import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { PrivateHome } from "./private-home";

/** The shell's application identifier: its folder name under the data home. */
export const APP_IDENTIFIER = "com.quillmere.app";
export const SESSION_FILE_NAME = "ring-listener-session.json";

/** Signs the demo account in through the stand-in's REST route; its bearer token. */
export async function signIn(
  serviceUrl: string,
  { email = "demo@quillmere.test", password = "demo-password" }: { email?: string; password?: string } = {},
): Promise<string> {
  const response = await fetch(`${serviceUrl}/auth/login-with-password`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ email, password }),
  });
  const reply = (await response.json()) as { success?: boolean; data?: { token?: string } };
  if (!response.ok || !reply.success || !reply.data?.token) throw new Error(`sign-in refused: ${response.status}`);
  return reply.data.token;
}

function sessionFile(home: PrivateHome): string {
  return join(home.dataHome, APP_IDENTIFIER, SESSION_FILE_NAME);
}

/** The session the shell has stored, or null while it has none. */
export function readStoredSession(home: PrivateHome): { baseUrl: string; token: string } | null {
  const file = sessionFile(home);
  if (!existsSync(file)) return null;
  const { base_url, token } = JSON.parse(readFileSync(file, "utf8"));
  return { baseUrl: base_url, token };
}

/**
 * Stores a session as the shell itself does: compact JSON with base_url then
 * token, the file private to the user (0600) in a private (0700) folder.
 */
export function writeStoredSession(home: PrivateHome, session: { baseUrl: string; token: string }): string {
  const folder = join(home.dataHome, APP_IDENTIFIER);
  mkdirSync(folder, { recursive: true, mode: 0o700 });
  const file = sessionFile(home);
  writeFileSync(file, JSON.stringify({ base_url: session.baseUrl, token: session.token }), { mode: 0o600 });
  return file;
}
