import { useState, type FormEvent } from "react";
import { Navigate, useNavigate } from "react-router";
import { resendCode, verifyAccount } from "../../../lib/api";
import { funnel, useFunnelStep } from "../../../lib/funnel";
import { FooterPrompt } from "../../../ui/foundations/fields";
import { error as toastError, success as toastSuccess } from "../../../ui/foundations/toastStore";
import { clearVerificationHandoff, enterSession, loginOrFailure, pendingVerification, type VerificationHandoff } from "../../session";
import { CodeInput } from "../code/CodeInput";
import { CODE_LENGTH } from "../code/codeFromPaste";
import { useCountdown } from "../code/useCountdown";
import { LayoutButton, OnboardingLayout } from "../layout/OnboardingLayout";
import { LogOutButton } from "../layout/LogOutButton";
import { failureText } from "./failureText";

/** Seconds before a new code may be asked for, after registering and when the service names none. */
export const RESEND_WAIT_SECONDS = 60;

interface ResendAnswer {
  sent?: boolean;
  resend_available_in?: number;
}

export function VerifyEmailPage() {
  const [handoff] = useState(pendingVerification);
  if (!handoff) return <Navigate to="/signup" replace />;
  return <VerifyEmail handoff={handoff} />;
}

function VerifyEmail({ handoff }: { handoff: VerificationHandoff }) {
  const navigate = useNavigate();
  const [code, setCode] = useState("");
  const [busy, setBusy] = useState(false);
  const [seconds, setSeconds] = useCountdown(handoff.justRegistered ? RESEND_WAIT_SECONDS : 0);
  useFunnelStep("verify-email");

  const submit = async (event?: FormEvent) => {
    event?.preventDefault();
    if (busy || code.length < CODE_LENGTH) return;
    setBusy(true);
    try {
      await verifyAccount({ code, email: handoff.email });
    } catch (error) {
      setBusy(false);
      toastError(failureText(error));
      return;
    }
    const result = await loginOrFailure(handoff.email, handoff.password);
    if (!result.success) {
      setBusy(false);
      toastError(result.error);
      return;
    }
    clearVerificationHandoff();
    enterSession(result.user.id);
    funnel.identify(result.user.id, handoff.email);
    navigate("/onboarding");
  };

  const resend = async () => {
    if (seconds > 0) return;
    try {
      const reply = await resendCode<ResendAnswer>({ code_type: "Registration", email: handoff.email });
      const wait = typeof reply.data?.resend_available_in === "number" ? reply.data.resend_available_in : RESEND_WAIT_SECONDS;
      setSeconds(wait);
      if (reply.data?.sent === false) toastError(`Please wait ${wait}s before resending`);
      else toastSuccess("Code sent — check your email");
    } catch (error) {
      toastError(failureText(error));
    }
  };

  return (
    <OnboardingLayout
      corner={<LogOutButton />}
      heading="Check your email"
      text={
        <>
          We sent a 6-digit code to <span data-private="">{handoff.email}</span>. Enter it below to continue.
        </>
      }
      footer={<FooterPrompt text="Didn't get a code?" actionLabel={seconds > 0 ? `Resend in ${seconds}s` : "Resend"} onAction={() => void resend()} disabled={seconds > 0} />}
    >
      <form onSubmit={submit} className="flex flex-col gap-5">
        <CodeInput value={code} onChange={setCode} autoFocus />
        <LayoutButton type="submit" disabled={busy || code.length < CODE_LENGTH}>
          {busy ? "Verifying…" : "Verify email"}
        </LayoutButton>
      </form>
    </OnboardingLayout>
  );
}
