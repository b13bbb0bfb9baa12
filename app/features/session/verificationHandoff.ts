// What the e-mail verification page needs from the page that sent it there:
// the typed e-mail and password (to sign in once the code is accepted). Kept
// in this module's memory only: navigation state is written into the
// browser's session history, where a password must never end up.

export interface VerificationHandoff {
  email: string;
  password: string;
  justRegistered: boolean;
}

let pending: VerificationHandoff | null = null;

export function handOverForVerification(handoff: VerificationHandoff): void {
  pending = { ...handoff };
}

export function pendingVerification(): VerificationHandoff | null {
  return pending;
}

export function clearVerificationHandoff(): void {
  pending = null;
}
