import type { Area } from "./areas.mjs";
export interface StandInAccount {
  email: string;
  password: string;
  verified: boolean;
  user: { id: string; team_id: string; role: string; [field: string]: unknown };
  team: { id: string; name: string | null };
  status: Record<string, unknown>;
}
export interface AccountSeed {
  email: string;
  password: string;
  verified?: boolean;
  onboarded?: boolean;
  user?: Record<string, unknown>;
  team?: Record<string, unknown>;
  status?: Record<string, unknown>;
}
export function signInAccount(fixtures: any, email: unknown, password: unknown): { account?: StandInAccount; refusal?: [number, unknown] };
export function accountOfUser(fixtures: any, userId: string): StandInAccount | null;
export function profileOfUser(fixtures: any, userId: string | undefined): Record<string, unknown> | null;
export function patchProfileOfUser(fixtures: any, userId: string | undefined, patch: Record<string, unknown>): Record<string, unknown> | null;
export function isDemoUser(fixtures: any, userId: string): boolean;
export function otherTeamAccountOfRequest(fixtures: any, ctx: any): { user: { id: string; team_id: string | null }; team: { id: string | null } } | null;
export function createAccountsArea(deps: { fixtures: any; now?: () => Date; demoVerification?: unknown }): Required<Pick<Area, "handlers" | "control" | "reset">> & {
  observe: Record<string, (ctx: any, status: number, body: any) => void>;
  addAccount(seed: AccountSeed): StandInAccount;
  firstSync(userId: string): any[] | null;
};
