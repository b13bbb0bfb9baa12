// The signed-out account pages (sign-up, e-mail code, password reset, joining
// a team) and the onboarding wizard.
export { SignupPage } from "./signup/SignupPage";
export { VerifyEmailPage } from "./signup/VerifyEmailPage";
export { ForgotPasswordPage } from "./signup/ForgotPasswordPage";
export { ResetPasswordPage } from "./signup/ResetPasswordPage";
export { JoinPage } from "./signup/JoinPage";
export { OnboardingWizard, type OnboardingWizardProps } from "./wizard/OnboardingWizard";
export { onboardingStatusQuery } from "./wizard/statusQuery";
export type { OnboardingStatus, OnboardingStep } from "./wizard/onboardingStatus";
export type { NumberChoiceSlot, NumberChoiceSlotProps, PoolNumberChoice } from "./wizard/slots";
