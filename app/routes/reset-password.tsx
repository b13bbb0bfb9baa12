import { ResetPasswordPage } from "../features/onboarding";

export default function ResetPassword() {
  return <ResetPasswordPage />;
}
