import { LoginPage } from "../features/session/LoginPage";
import { signOutLocally } from "../features/session/signOut";

// Entering the sign-in page always signs out locally first.
export async function clientLoader() {
  await signOutLocally();
  return null;
}

export default function Login() {
  return <LoginPage />;
}
