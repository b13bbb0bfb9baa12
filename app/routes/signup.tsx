import { PagePlaceholder } from "../features/boot/PagePlaceholder";
import { signedOutOnly } from "../features/session/signedOutOnly";

export const clientLoader = signedOutOnly;

export default function Signup() {
  return <PagePlaceholder title="Create your account" />;
}
