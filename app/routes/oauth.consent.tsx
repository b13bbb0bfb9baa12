import { redirect, useLocation, type ClientLoaderFunctionArgs } from "react-router";
import { ConsentPage } from "../features/developer/components/ConsentPage";
import { tokenStore } from "../lib/api";

// A signed-out visitor signs in first and comes back with the same query.
export function clientLoader({ request }: ClientLoaderFunctionArgs) {
  if (tokenStore.hasStoredToken()) return null;
  const url = new URL(request.url);
  throw redirect(`/login?next=${encodeURIComponent(url.pathname + url.search)}`);
}

export default function OAuthConsent() {
  return <ConsentPage search={useLocation().search} />;
}
