import { redirect } from "react-router";
import { tokenStore } from "../../lib/api";

/** Loader of the signed-out pages: a signed-in user is sent home. */
export function signedOutOnly(): null {
  if (tokenStore.hasStoredToken()) throw redirect("/");
  return null;
}
