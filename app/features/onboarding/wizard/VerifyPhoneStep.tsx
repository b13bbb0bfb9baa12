import { useRef, useState, type FormEvent } from "react";
import { sendPhoneCode, verifyPhone } from "../../../lib/api";
import { Field, FooterPrompt } from "../../../ui/foundations/fields";
import { error as toastError, success as toastSuccess } from "../../../ui/foundations/toastStore";
import { PhoneInput } from "../../../ui/inputs/PhoneInput";
import { CodeInput } from "../code/CodeInput";
import { CODE_LENGTH } from "../code/codeFromPaste";
import { useCountdown } from "../code/useCountdown";
import { LayoutButton } from "../layout/OnboardingLayout";
import { failureText } from "../signup/failureText";
import { countryName, phoneForCountry } from "./onboardingStatus";
import { StepFrame } from "./StepFrame";

/** Seconds before another code may be asked for when the service names none. */
const RESEND_WAIT_SECONDS = 60;

interface SendAnswer {
  sent?: boolean;
  resend_available_in?: number;
}

interface VerifyPhoneStepProps {
  /** The company's country; the number must be one of its numbers. */
  country: string | null;
  onVerified: () => Promise<void>;
}

export function VerifyPhoneStep({ country, onVerified }: VerifyPhoneStepProps) {
  const [iso, setIso] = useState(country ?? "");
  const [national, setNational] = useState("");
  const [sentTo, setSentTo] = useState<string | null>(null);
  const [code, setCode] = useState("");
  const [sending, setSending] = useState(false);
  const [verifying, setVerifying] = useState(false);
  const verifiedCode = useRef<string | null>(null);
  const [seconds, setSeconds] = useCountdown(0);
  const fixed = country !== null;
  const region = fixed ? country : iso;

  const send = async (e164: string) => {
    setSending(true);
    try {
      const reply = await sendPhoneCode<SendAnswer>({ phone_number: e164 });
      const wait = typeof reply.data?.resend_available_in === "number" ? reply.data.resend_available_in : RESEND_WAIT_SECONDS;
      setSeconds(wait);
      if (reply.data?.sent === false) {
        toastError(`Please wait ${wait}s before requesting another code`);
        return;
      }
      setSentTo(e164);
      setCode("");
      toastSuccess("Code sent — check your phone");
    } catch (error) {
      toastError(failureText(error));
    } finally {
      setSending(false);
    }
  };

  const submitNumber = (event: FormEvent) => {
    event.preventDefault();
    if (sending || seconds > 0) return;
    if (!region) {
      toastError("Select a country first");
      return;
    }
    const e164 = phoneForCountry(national, region);
    if (!e164) {
      toastError(`Enter a valid ${countryName(region)} phone number`);
      return;
    }
    void send(e164);
  };

  const submitCode = async (event: FormEvent) => {
    event.preventDefault();
    if (verifying || code.length < CODE_LENGTH) return;
    setVerifying(true);
    try {
      // A code is good once: after a failed status read, pressing again only reads the status.
      if (verifiedCode.current !== code) {
        await verifyPhone({ code });
        verifiedCode.current = code;
      }
      await onVerified();
    } catch (error) {
      toastError(failureText(error));
    } finally {
      setVerifying(false);
    }
  };

  if (sentTo !== null) {
    return (
      <StepFrame
        heading="Enter the code"
        text={
          <>
            We texted a 6-digit code to <span data-private="">{sentTo}</span>.
          </>
        }
        footer={
          <button type="button" className="text-[13px] font-medium text-accent hover:underline" onClick={() => setSentTo(null)}>
            ← Change number
          </button>
        }
      >
        <form onSubmit={submitCode} className="flex flex-col gap-5">
          <CodeInput value={code} onChange={setCode} autoFocus />
          <LayoutButton type="submit" disabled={verifying || code.length < CODE_LENGTH}>
            {verifying ? "Verifying…" : "Verify phone"}
          </LayoutButton>
          <FooterPrompt text="Didn't get a code?" actionLabel={seconds > 0 ? `Resend in ${seconds}s` : "Resend"} disabled={seconds > 0 || sending} onAction={() => void send(sentTo)} />
        </form>
      </StepFrame>
    );
  }

  return (
    <StepFrame
      heading="Verify your phone number"
      text="As the account owner, confirm your number to secure your team."
      footer={<p className="text-[13px] leading-[18px] text-fg-muted">{fixed ? `Numbers are limited to the country you picked (${countryName(country)}).` : "Only the account owner needs to verify."}</p>}
    >
      <form onSubmit={submitNumber} className="flex flex-col gap-4">
        <Field label="Phone number">
          <div data-private="">
            <PhoneInput iso={region} onIso={setIso} national={national} onNational={setNational} locked={fixed} required />
          </div>
        </Field>
        <LayoutButton type="submit" disabled={sending || seconds > 0}>
          {sending ? "Sending…" : seconds > 0 ? `Resend available in ${seconds}s` : "Send verification code"}
        </LayoutButton>
      </form>
    </StepFrame>
  );
}
