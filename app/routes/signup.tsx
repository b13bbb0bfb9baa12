import { SignupPage } from "../features/onboarding";
import { signedOutOnly } from "../features/session/signedOutOnly";

export const clientLoader = signedOutOnly;

export default function Signup() {
  return <SignupPage />;
}
