import { PagePlaceholder } from "../features/boot/PagePlaceholder";

export default function ResetPassword() {
  return <PagePlaceholder title="Choose a new password" />;
}
