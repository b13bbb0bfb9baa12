import { useState, type FormEvent } from "react";
import { useNavigate } from "react-router";
import { register } from "../../../lib/api";
import { useFunnelStep } from "../../../lib/funnel";
import { Field, FooterPrompt, TextInput } from "../../../ui/foundations/fields";
import { error as toastError } from "../../../ui/foundations/toastStore";
import { handOverForVerification } from "../../session";
import { LayoutButton, OnboardingLayout } from "../layout/OnboardingLayout";
import { failureText } from "./failureText";
import { takeFragmentEmail } from "./fragmentEmail";
import { NewPasswordField } from "./NewPasswordField";

export function SignupPage() {
  const navigate = useNavigate();
  // Read (and dropped from the address bar) before the first report of the page.
  const [email, setEmail] = useState(() => takeFragmentEmail());
  const [password, setPassword] = useState("");
  const [busy, setBusy] = useState(false);
  useFunnelStep("signup");

  const submit = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (busy || !event.currentTarget.reportValidity()) return;
    setBusy(true);
    try {
      await register({ email: email.trim(), password });
    } catch (error) {
      setBusy(false);
      toastError(failureText(error));
      return;
    }
    // The password stays in memory, never in the browser's history.
    handOverForVerification({ email: email.trim(), password, justRegistered: true });
    navigate("/signup/verify");
  };

  return (
    <OnboardingLayout heading="Create your account" footer={<FooterPrompt text="Already have an account?" actionLabel="Log in" onAction={() => navigate("/login")} />}>
      <form onSubmit={submit} className="flex flex-col gap-4">
        <Field label="Work email">
          {(id) => (
            <TextInput id={id} type="email" name="email" autoComplete="email" required placeholder="name@company.com" value={email} onChange={(e) => setEmail(e.target.value)} />
          )}
        </Field>
        <NewPasswordField label="Password" name="password" value={password} onChange={setPassword} />
        <LayoutButton type="submit" disabled={busy}>
          {busy ? "Creating account…" : "Create account"}
        </LayoutButton>
      </form>
    </OnboardingLayout>
  );
}
