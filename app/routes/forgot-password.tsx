import { PagePlaceholder } from "../features/boot/PagePlaceholder";
import { signedOutOnly } from "../features/session/signedOutOnly";

export const clientLoader = signedOutOnly;

export default function ForgotPassword() {
  return <PagePlaceholder title="Reset your password" />;
}
