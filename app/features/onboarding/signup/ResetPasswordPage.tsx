import { useQuery } from "@tanstack/react-query";
import { useState, type FormEvent } from "react";
import { useNavigate, useSearchParams } from "react-router";
import { confirmResetPassword, resetInfo } from "../../../lib/api";
import { FooterPrompt } from "../../../ui/foundations/fields";
import { error as toastError, success as toastSuccess } from "../../../ui/foundations/toastStore";
import { LayoutButton, OnboardingLayout } from "../layout/OnboardingLayout";
import { failureText } from "./failureText";
import { NewPasswordField } from "./NewPasswordField";

/** The address a reset link is for; looked up once, never retried. */
function useResetLink(token: string) {
  return useQuery({
    queryKey: ["auth", "reset-info", token],
    queryFn: async () => (await resetInfo<{ email?: string }>(token)).data ?? null,
    enabled: token !== "",
    retry: false,
    staleTime: Infinity,
    gcTime: 0,
    refetchOnWindowFocus: false,
    refetchOnReconnect: false,
  });
}

export function ResetPasswordPage() {
  const navigate = useNavigate();
  const [params] = useSearchParams();
  const token = params.get("token") ?? "";
  const link = useResetLink(token);
  const toLogin = <FooterPrompt text="Remembered it?" actionLabel="Log in" onAction={() => navigate("/login")} />;

  if (token !== "" && link.isPending) return <OnboardingLayout heading="Checking your link…" />;
  const email = link.data?.email;
  if (token === "" || link.isError || typeof email !== "string" || email === "") {
    return (
      <OnboardingLayout heading="This link has expired" text="Reset links last an hour and can only be used once. Request another to continue." footer={toLogin}>
        <LayoutButton onClick={() => navigate("/forgot-password")}>Request a new link</LayoutButton>
      </OnboardingLayout>
    );
  }
  return <NewPassword token={token} email={email} footer={toLogin} />;
}

function NewPassword({ token, email, footer }: { token: string; email: string; footer: React.ReactNode }) {
  const navigate = useNavigate();
  const [password, setPassword] = useState("");
  const [again, setAgain] = useState("");
  const [busy, setBusy] = useState(false);

  const submit = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (busy || !event.currentTarget.reportValidity()) return;
    if (password !== again) {
      toastError("Those passwords don't match");
      return;
    }
    setBusy(true);
    try {
      await confirmResetPassword({ token, new_password: password });
    } catch (error) {
      setBusy(false);
      toastError(failureText(error));
      return;
    }
    toastSuccess("Password updated. Log in with your new password.");
    navigate("/login");
  };

  return (
    <OnboardingLayout
      heading="Choose a new password"
      text={
        <>
          Resetting the password for <span data-private="">{email}</span>. Must be at least 8 characters.
        </>
      }
      footer={footer}
    >
      <form onSubmit={submit} className="flex flex-col gap-4">
        <NewPasswordField label="New password" value={password} onChange={setPassword} />
        <NewPasswordField label="Confirm new password" placeholder="Repeat your new password" value={again} onChange={setAgain} />
        <LayoutButton type="submit" disabled={busy}>
          {busy ? "Updating…" : "Reset password"}
        </LayoutButton>
      </form>
    </OnboardingLayout>
  );
}
