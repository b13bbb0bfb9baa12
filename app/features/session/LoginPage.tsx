import { useEffect, useState, type FormEvent } from "react";
import { useNavigate, useSearchParams } from "react-router";
import markUrl from "../../assets/quillmere-q-mark.png";
import { logger } from "../../lib/log";
import { isDesktopShell } from "../../lib/shell";
import { BigButton, PlainButton } from "../../ui/foundations/buttons";
import { Field, TextInput } from "../../ui/foundations/fields";
import { Text } from "../../ui/foundations/Text";
import { safeConsentPath } from "../developer/consent";
import { enterSession, loginOrFailure } from "./enterSession";
import { handOverForVerification } from "./verificationHandoff";
import { wipeLocalData } from "./wipe";

const log = logger.child({ module: "Auth" });

const VERIFY_EMAIL_HINT = "verify your email";

/** Runs the local database wipe once per mount and tells when it has ended. */
function useWipeOnMount(): boolean {
  const [wiped, setWiped] = useState(false);
  useEffect(() => {
    let mounted = true;
    wipeLocalData()
      .catch((error: unknown) => log.error({ err: error }, "Error wiping local database"))
      .finally(() => {
        if (mounted) setWiped(true);
      });
    return () => {
      mounted = false;
    };
  }, []);
  return wiped;
}

export function LoginPage() {
  const navigate = useNavigate();
  const [searchParams] = useSearchParams();
  const wiped = useWipeOnMount();
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const [submitting, setSubmitting] = useState(false);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (submitting || !wiped) return;
    setSubmitting(true);
    const result = await loginOrFailure(email, password);
    if (result.success) {
      enterSession(result.user.id);
      navigate(safeConsentPath(searchParams.get("next")) ?? "/");
      return;
    }
    setSubmitting(false);
    if (result.error.includes(VERIFY_EMAIL_HINT)) {
      handOverForVerification({ email, password, justRegistered: false });
      navigate("/signup/verify");
      return;
    }
    window.alert(result.error);
  };

  return (
    <div className="flex min-h-screen flex-col bg-canvas text-fg">
      {!isDesktopShell && (
        <header className="flex items-center justify-end gap-3 px-6 py-4">
          <Text size="compact" as="span" className="text-fg-muted">
            Don’t have an account?
          </Text>
          <BigButton kind="secondary" size="sm" onClick={() => navigate("/signup")}>
            Sign up
          </BigButton>
        </header>
      )}
      <main className="flex flex-1 flex-col items-center justify-center gap-5 px-6 pb-16">
        <form
          onSubmit={submit}
          noValidate
          className="flex w-full max-w-[380px] flex-col gap-5 rounded-xl border border-line bg-surface p-8 shadow-pop"
        >
          <div className="flex flex-col items-center gap-4">
            <img src={markUrl} alt="Quillmere" width={48} height={48} className="rounded-[10px]" />
            <h1 className="text-[20px] leading-[28px] font-semibold">Login to your account</h1>
          </div>
          <Field label="Email">
            {(id) => (
              <TextInput
                id={id}
                type="email"
                name="email"
                autoComplete="email"
                placeholder="name@company.com"
                value={email}
                onChange={(event) => setEmail(event.target.value)}
              />
            )}
          </Field>
          <Field label="Password">
            {(id) => (
              <TextInput
                id={id}
                type="password"
                name="password"
                autoComplete="current-password"
                placeholder="***********"
                value={password}
                onChange={(event) => setPassword(event.target.value)}
              />
            )}
          </Field>
          <BigButton type="submit" disabled={submitting || !wiped} className="w-full">
            {submitting ? "Signing in…" : "Sign in"}
          </BigButton>
        </form>
        {!isDesktopShell && (
          <PlainButton
            className="text-[13px] font-medium text-accent hover:underline"
            onClick={() => navigate("/forgot-password")}
          >
            Forgot your password?
          </PlainButton>
        )}
      </main>
    </div>
  );
}
