import { PagePlaceholder } from "../features/boot/PagePlaceholder";
import { signedOutOnly } from "../features/session/signedOutOnly";

export const clientLoader = signedOutOnly;

export default function Join() {
  return <PagePlaceholder title="Join your team" />;
}
