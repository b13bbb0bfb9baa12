import { JoinPage } from "../features/onboarding";
import { signedOutOnly } from "../features/session/signedOutOnly";

export const clientLoader = signedOutOnly;

export default function Join() {
  return <JoinPage />;
}
