// How numbers that need proof of ownership are bought: the user answers the
// country's requirements in the app ("self-serve"), we ask by e-mail and
// hold the number until checked ("concierge"), or neither.
export type ComplianceMode = "self-serve" | "concierge" | "off";

export function complianceMode(flag: (name: "enable_compliance_m2" | "enable_compliance_m1") => boolean): ComplianceMode {
  if (flag("enable_compliance_m2")) return "self-serve";
  return flag("enable_compliance_m1") ? "concierge" : "off";
}
