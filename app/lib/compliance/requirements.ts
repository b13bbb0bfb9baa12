// What a country asks before it gives a number: the requirements of a check,
// how each is answered, and where the team stands against them.

export type RequirementState = "missing" | "pending" | "rejected" | (string & {});

export interface Requirement {
  name: string;
  title?: string | null;
  state?: RequirementState | null;
  reason?: string | null;
  /** Accepted document types, or ["local_address"] for an address. */
  accepts?: string[] | null;
  choices?: string[] | null;
}

export interface RequirementsCheck {
  iso_country?: string;
  number_type?: string;
  known?: boolean;
  satisfied?: boolean;
  blocking?: Requirement[];
  optional?: Requirement[];
}

export type RequirementKind = "value" | "choice" | "address" | "upload";
export type Gate = "unknown" | "clear" | "blocked" | "waiting";

export const LOCAL_ADDRESS = "local_address";
/** The contact the service writes to about a submission. */
export const REP_EMAIL = "rep_email";

const list = <T>(value: T[] | null | undefined): T[] => (Array.isArray(value) ? value : []);

export function requirementKind(r: Requirement): RequirementKind {
  const accepts = list(r.accepts);
  if (accepts.length === 0) return list(r.choices).length > 0 ? "choice" : "value";
  return accepts.includes(LOCAL_ADDRESS) ? "address" : "upload";
}

export const isOpen = (r: Requirement) => r.state === "missing" || r.state === "rejected";

/** The name made readable: "_" as spaces, the first letter capitalised. */
export function humanise(name: string): string {
  const words = name.replace(/_/g, " ");
  return words.charAt(0).toUpperCase() + words.slice(1);
}

/** A requirement's label: its title, "An address in XX", or its name made readable. */
export function requirementLabel({ name, title }: Pick<Requirement, "name" | "title">): string {
  if (title) return title;
  const address = /^address_in_([A-Za-z]{2})$/.exec(name);
  if (address) return `An address in ${address[1]!.toUpperCase()}`;
  return humanise(name);
}

export function checkGate(check: RequirementsCheck | null | undefined): Gate {
  if (!check || !check.known) return "unknown";
  if (check.satisfied) return "clear";
  return list(check.blocking).some(isOpen) ? "blocked" : "waiting";
}

export const outstandingCount = (check: RequirementsCheck | null | undefined) => list(check?.blocking).filter(isOpen).length;

export interface FormRow {
  requirement: Requirement;
  blocking: boolean;
  /** The contact e-mail the form asks for itself. */
  extra: boolean;
}

/**
 * The form's rows: the blocking requirements, the contact e-mail when
 * neither the check nor the stored facts have one, then the optional ones.
 */
export function formRows(check: RequirementsCheck | null | undefined, storedFields: readonly string[]): FormRow[] {
  const blocking = list(check?.blocking);
  const optional = list(check?.optional);
  const named = [...blocking, ...optional].some((r) => r.name === REP_EMAIL) || storedFields.includes(REP_EMAIL);
  return [
    ...blocking.map((requirement) => ({ requirement, blocking: true, extra: false })),
    ...(check && !named ? [{ requirement: { name: REP_EMAIL, title: "Email", state: "missing" }, blocking: true, extra: true }] : []),
    ...optional.map((requirement) => ({ requirement, blocking: false, extra: false })),
  ];
}
