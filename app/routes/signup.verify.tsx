import { Navigate } from "react-router";
import { PagePlaceholder } from "../features/boot/PagePlaceholder";
import { signedOutOnly } from "../features/session/signedOutOnly";
import { pendingVerification } from "../features/session/verificationHandoff";

export const clientLoader = signedOutOnly;

export default function SignupVerify() {
  const handoff = pendingVerification();
  if (!handoff) return <Navigate to="/signup" replace />;
  return <PagePlaceholder title="Check your email" />;
}
