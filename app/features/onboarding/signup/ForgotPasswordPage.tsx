import { useState, type FormEvent } from "react";
import { useNavigate } from "react-router";
import { resetPassword } from "../../../lib/api";
import { Field, FooterPrompt, TextInput } from "../../../ui/foundations/fields";
import { error as toastError } from "../../../ui/foundations/toastStore";
import { LayoutButton, OnboardingLayout } from "../layout/OnboardingLayout";
import { failureText } from "./failureText";

export function ForgotPasswordPage() {
  const navigate = useNavigate();
  const [email, setEmail] = useState("");
  const [busy, setBusy] = useState(false);
  const [sentTo, setSentTo] = useState<string | null>(null);
  const toLogin = () => navigate("/login");

  const send = async (address: string) => {
    setBusy(true);
    try {
      await resetPassword({ email: address });
      setSentTo(address);
    } catch (error) {
      toastError(failureText(error));
    } finally {
      setBusy(false);
    }
  };

  const submit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (busy || !event.currentTarget.reportValidity()) return;
    void send(email.trim());
  };

  if (sentTo !== null) {
    return (
      <OnboardingLayout
        heading="Check your email"
        text={
          <>
            We sent a reset link to <span data-private="">{sentTo}</span>. Open it to choose a new password. The link expires in 1 hour.
          </>
        }
        footer={<FooterPrompt text="Didn't get a link?" actionLabel="Resend" onAction={() => void send(sentTo)} disabled={busy} />}
      >
        <FooterPrompt text="Remembered it?" actionLabel="Log in" onAction={toLogin} />
      </OnboardingLayout>
    );
  }

  return (
    <OnboardingLayout
      heading="Reset your password"
      text="Enter the email you signed up with and we'll send you a reset link."
      footer={<FooterPrompt text="Remembered it?" actionLabel="Log in" onAction={toLogin} />}
    >
      <form onSubmit={submit} className="flex flex-col gap-4">
        <Field label="Work email">
          {(id) => <TextInput id={id} type="email" name="email" autoComplete="email" required placeholder="name@company.com" value={email} onChange={(e) => setEmail(e.target.value)} />}
        </Field>
        <LayoutButton type="submit" disabled={busy}>
          {busy ? "Sending…" : "Send reset link"}
        </LayoutButton>
      </form>
    </OnboardingLayout>
  );
}
