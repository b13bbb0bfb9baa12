import { useEffect, useMemo, useState } from "react";
import { approveConsent, consentQuery, fetchConsentDetails, type ConsentDetails } from "../api/consent";
import { safeRedirectUrl } from "../consent";
import { consentScopeLabel } from "../model/scopes";

export const UNSAFE_REDIRECT = "The app gave an address we will not open.";

/** Where the browser goes after a decision; a seam for tests. */
export type Go = (url: string) => void;
const goThere: Go = (url) => window.location.assign(url);

/** "/oauth/consent": a signed-in user lets an outside app act on the workspace, or not. */
export function ConsentPage({ search, go = goThere }: { search: string; go?: Go }) {
  const query = useMemo(() => consentQuery(new URLSearchParams(search)), [search]);
  const [details, setDetails] = useState<ConsentDetails | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  useEffect(() => {
    let live = true;
    fetchConsentDetails(query).then(
      (d) => live && setDetails(d),
      (e: Error) => live && setError(e.message),
    );
    return () => {
      live = false;
    };
  }, [query]);
  const decide = async (approved: boolean) => {
    // An approval carries its code to the app's address: one the page will not
    // open is refused here, before anything is approved for it. Without one
    // the service sends the app's registered address, checked on the answer.
    if (approved && query.redirect_uri !== "" && !safeRedirectUrl(query.redirect_uri)) {
      setError(UNSAFE_REDIRECT);
      return;
    }
    setBusy(true);
    setError(null);
    try {
      const answer = await approveConsent(query, approved);
      const target = safeRedirectUrl(typeof answer.redirect_to === "string" ? answer.redirect_to : null);
      if (!target) throw new Error(UNSAFE_REDIRECT);
      go(target);
    } catch (e) {
      setError(e instanceof Error && e.message ? e.message : "The request failed.");
      setBusy(false);
    }
  };
  return (
    <main className="flex min-h-screen items-center justify-center bg-canvas px-6 text-fg" data-consent-page="">
      <form
        className="flex w-full max-w-[420px] flex-col gap-4 rounded-xl border border-line bg-raised p-6 shadow-pop"
        onSubmit={(e) => {
          e.preventDefault();
          void decide(true);
        }}
      >
        {details ? (
          <>
            <h1 className="text-[20px] leading-[28px] font-semibold">Connect {details.client_name}</h1>
            <p className="text-[14px]">{details.client_host} wants access to your workspace:</p>
            <ul className="flex list-disc flex-col gap-1 pl-5 text-[14px]" aria-label="What it asks for">
              {details.scopes.map((s, i) => (
                <li key={`${i}:${s}`}>{consentScopeLabel(s)}</li>
              ))}
            </ul>
            <p className="text-[13px] text-fg-muted">Allowing sends you back to {details.redirect_host}.</p>
          </>
        ) : (
          !error && <p className="text-[14px] text-fg-muted">Checking the app…</p>
        )}
        {error && (
          <p role="alert" className="text-[13px] text-danger">
            {error}
          </p>
        )}
        {details && (
          <div className="flex justify-end gap-2">
            <button type="button" disabled={busy} onClick={() => void decide(false)} className="h-9 rounded-md border border-line-strong bg-surface px-4 text-[13px] font-medium hover:bg-hover disabled:opacity-50">
              Deny
            </button>
            <button type="submit" disabled={busy} className="h-9 rounded-md bg-accent px-4 text-[13px] font-medium text-accent-fg hover:brightness-110 disabled:opacity-50">
              {busy ? "Working…" : "Allow access"}
            </button>
          </div>
        )}
      </form>
    </main>
  );
}
