import { useRef, useState, type FormEvent } from "react";
import { onboardingProfile, setUsageType } from "../../../lib/api";
import { Field, TextArea, TextInput } from "../../../ui/foundations/fields";
import { SegmentedControl } from "../../../ui/foundations/SegmentedControl";
import { Select } from "../../../ui/foundations/Select";
import { error as toastError } from "../../../ui/foundations/toastStore";
import { LayoutButton } from "../layout/OnboardingLayout";
import { failureText } from "../signup/failureText";
import { isSupportedCountry, SUPPORTED_COUNTRIES } from "./onboardingStatus";
import { StepFrame } from "./StepFrame";

type Usage = "business" | "personal";

const USAGE_CAPTION: Record<Usage, string> = {
  business: "Invite teammates, share numbers, and manage billing together.",
  personal: "Just you — calls and texts on your own line.",
};

interface AboutYouStepProps {
  country: string | null;
  onSaved: (country: string) => Promise<void>;
}

export function AboutYouStep({ country: knownCountry, onSaved }: AboutYouStepProps) {
  const [fullName, setFullName] = useState("");
  const [country, setCountry] = useState<string | null>(isSupportedCountry(knownCountry) ? knownCountry.toUpperCase() : null);
  const [usage, setUsage] = useState<Usage>("business");
  const [companyName, setCompanyName] = useState("");
  const [description, setDescription] = useState("");
  const [saving, setSaving] = useState(false);
  // What the service already holds: pressing Continue again after a failed
  // status read sends only what changed since.
  const stored = useRef<{ usage: Usage | null; profile: string | null }>({ usage: null, profile: null });

  const submit = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (saving || fullName.trim() === "" || !country || !event.currentTarget.reportValidity()) return;
    setSaving(true);
    try {
      if (stored.current.usage !== usage) {
        await setUsageType({ usage_type: usage });
        stored.current.usage = usage;
      }
      const profile = {
        full_name: fullName.trim(),
        company_country: country,
        ...(usage === "business" ? { company_name: companyName.trim(), company_description: description.trim() || null } : {}),
      };
      if (stored.current.profile !== JSON.stringify(profile)) {
        await onboardingProfile(profile);
        stored.current.profile = JSON.stringify(profile);
      }
      await onSaved(country);
    } catch (error) {
      toastError(failureText(error));
    } finally {
      setSaving(false);
    }
  };

  return (
    <StepFrame heading="Tell us about you" text="A few details so we can set up your workspace.">
      <form onSubmit={submit} className="flex flex-col gap-4">
        <Field label="Full name">
          {(id) => <TextInput id={id} required autoComplete="name" placeholder="Jordan Rivera" value={fullName} onChange={(e) => setFullName(e.target.value)} />}
        </Field>
        <Field label="Country">
          <Select
            value={country}
            options={SUPPORTED_COUNTRIES.map((c) => ({ key: c.iso, label: c.name }))}
            onSelect={setCountry}
            align="start"
            label="Select a country"
            ariaLabel="Country"
            className="h-9 w-full justify-between text-[14px]"
          />
        </Field>
        <div className="flex flex-col gap-1.5">
          <span className="text-[12px] leading-[16px] font-medium text-fg-muted">How will you use Quillmere?</span>
          <SegmentedControl<Usage>
            ariaLabel="How will you use Quillmere?"
            value={usage}
            onChange={setUsage}
            options={[
              { value: "business", label: "Business" },
              { value: "personal", label: "Personal", disabled: true },
            ]}
            className="self-start"
          />
          <p className="text-[12px] leading-[16px] text-fg-subtle">{USAGE_CAPTION[usage]}</p>
        </div>
        {usage === "business" && (
          <>
            <Field label="Company name">
              {(id) => <TextInput id={id} required autoComplete="organization" placeholder="Northwind Studio" value={companyName} onChange={(e) => setCompanyName(e.target.value)} />}
            </Field>
            <Field label="Company description">
              {(id) => <TextArea id={id} placeholder="A sentence or two about what you do" value={description} onChange={(e) => setDescription(e.target.value)} />}
            </Field>
          </>
        )}
        <LayoutButton type="submit" disabled={saving || fullName.trim() === "" || !country}>
          {saving ? "Saving…" : "Continue"}
        </LayoutButton>
      </form>
    </StepFrame>
  );
}
