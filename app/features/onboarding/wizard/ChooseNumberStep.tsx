import { useState } from "react";
import { purchasePoolNumber } from "../../../lib/api";
import { error as toastError } from "../../../ui/foundations/toastStore";
import { LayoutButton } from "../layout/OnboardingLayout";
import { failureText } from "../signup/failureText";
import type { NumberChoiceSlot, PoolNumberChoice } from "./slots";
import { StepFrame } from "./StepFrame";

export const NUMBER_LIST_MAX_HEIGHT = 256;

interface ChooseNumberStepProps {
  country: string | null;
  numberChoice?: NumberChoiceSlot;
  onBought: () => void;
  onLater: () => void;
}

export function ChooseNumberStep({ country, numberChoice, onBought, onLater }: ChooseNumberStepProps) {
  const [selected, setSelected] = useState<PoolNumberChoice | null>(null);
  const [buying, setBuying] = useState(false);

  const buy = async () => {
    if (!selected || buying) return;
    setBuying(true);
    try {
      await purchasePoolNumber({ id: selected.id });
    } catch (error) {
      setBuying(false);
      toastError(failureText(error));
      return;
    }
    setBuying(false);
    onBought();
  };

  return (
    <StepFrame heading="Pick your number" text="Your plan includes one. Choose the number people will call you on.">
      {country && numberChoice ? (
        numberChoice({ isoCountry: country, selectedId: selected?.id ?? null, onSelect: setSelected, listMaxHeight: NUMBER_LIST_MAX_HEIGHT })
      ) : (
        <div aria-busy="true" aria-label="Loading numbers" className="flex flex-col gap-2">
          <div className="h-9 animate-pulse rounded-md bg-hover" />
          <div className="h-9 animate-pulse rounded-md bg-hover" />
        </div>
      )}
      <div className="flex flex-col gap-2">
        <LayoutButton disabled={!selected || buying} onClick={() => void buy()}>
          {buying ? "Setting it up…" : "Use this number"}
        </LayoutButton>
        <button type="button" onClick={onLater} className="h-9 text-[13px] font-medium text-fg-muted hover:text-fg">
          I'll pick one later
        </button>
      </div>
    </StepFrame>
  );
}
