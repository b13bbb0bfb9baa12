import { Icon } from "../../../ui/icons/Icon";
import { LayoutButton } from "../layout/OnboardingLayout";
import { StepFrame } from "./StepFrame";

export function AllSetStep({ onFinish }: { onFinish: () => void }) {
  return (
    <StepFrame heading="You're all set" text="Your workspace is ready to go.">
      <span role="img" aria-label="Done" className="flex h-14 w-14 items-center justify-center rounded-full bg-success text-white">
        <Icon name="check" size={28} />
      </span>
      <LayoutButton onClick={onFinish}>Go to dashboard</LayoutButton>
    </StepFrame>
  );
}
