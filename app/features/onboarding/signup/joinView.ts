import { ApiError } from "../../../lib/api";

export interface JoinInfo {
  state?: "valid" | "already_joined" | "expired" | string;
  email?: string;
  team_name?: string | null;
}

export type JoinView =
  | { kind: "invalid" }
  | { kind: "failed" }
  | { kind: "loading" }
  | { kind: "already_joined"; email: string }
  | { kind: "expired" }
  | { kind: "valid"; email: string; teamName: string | null };

export interface JoinLookup {
  token: string;
  pending: boolean;
  error: unknown;
  data: JoinInfo | null | undefined;
}

/** Which view the invitation page shows for the state of its lookup. */
export function joinView({ token, pending, error, data }: JoinLookup): JoinView {
  if (token === "" || (error instanceof ApiError && error.status === 404)) return { kind: "invalid" };
  if (error) return { kind: "failed" };
  if (pending) return { kind: "loading" };
  const email = data?.email ?? "";
  if (data?.state === "already_joined") return { kind: "already_joined", email };
  if (data?.state === "expired") return { kind: "expired" };
  if (data?.state === "valid" && email !== "") return { kind: "valid", email, teamName: data.team_name || null };
  // An answer naming no state this page knows cannot be joined from.
  return { kind: "failed" };
}
