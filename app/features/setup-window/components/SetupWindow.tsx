// "Set up your phone line": pick the first number, set who it rings and
// when, try it with a test call, and get the mobile app. Closing at any step
// tells the service the window is done.
import { Dialog } from "@base-ui/react/dialog";
import { useState } from "react";
import { phonePlatform } from "../../../lib/apps";
import { useBusinessHours, useNumberDetail } from "../../../lib/numbers";
import { openSettings } from "../../../lib/settings/settingsDialogStore";
import { dialogLevels } from "../../../ui/foundations/levels";
import { LevelContext } from "../../../ui/foundations/levelContext";
import { useIsNarrow } from "../../../ui/foundations/useIsNarrow";
import { weekFromService } from "../../../lib/schedule/weeklyHours";
import { useTestPhase } from "../hooks/useTestPhase";
import { presetOf } from "../model/presets";
import { listedStep, nextStep, previousStep, stepCountText, stepsFor, type WindowStep } from "../model/steps";
import type { SetupWindowSlots } from "../slots";
import { StepActions, StepFrame } from "./StepFrame";
import { StepList, StepProgress } from "./StepList";
import { AppRows } from "./steps/AppRows";
import { SetUpRows } from "./steps/SetUpStep";
import { TestRows } from "./steps/TestRows";
import { WorksRows } from "./steps/WorksRows";

export interface SetupWindowProps {
  country: string | null;
  firstNumberId: string | null;
  /** Hidden (not closed) while a ring or a call is up. */
  hidden: boolean;
  onClose(): void;
  slots: SetupWindowSlots;
}

export function SetupWindow({ country, firstNumberId, hidden, onClose, slots }: SetupWindowProps) {
  const userAgent = typeof navigator !== "undefined" ? navigator.userAgent : "";
  const [steps] = useState(() => stepsFor(userAgent));
  const phone = phonePlatform(userAgent);
  const [numberId, setNumberId] = useState<string | null>(firstNumberId);
  const [step, setStep] = useState<WindowStep>(firstNumberId ? "set-up" : "pick");
  const [ringTargetsOpen, setRingTargetsOpen] = useState(false);
  const narrow = useIsNarrow();
  const { detail } = useNumberDetail(numberId);
  const { hours } = useBusinessHours(numberId ?? "");
  const test = useTestPhase(step === "test", numberId);
  // Reaching "answered" shows that it works.
  if (step === "test" && test.phase === "answered") setStep("works");

  const goNext = () => {
    const next = nextStep(steps, step);
    if (next) setStep(next);
    else onClose();
  };
  const goBack = () => {
    const prev = previousStep(steps, step);
    if (prev) setStep(prev);
  };
  const display = detail?.display ?? "";
  const e164 = detail?.phoneNumber ?? "";
  const order = dialogLevels.dialog;

  let page;
  switch (step) {
    case "pick":
      page = slots.pick({
        country,
        onBought: (id) => {
          setNumberId(id);
          setStep("set-up");
        },
        actions: ({ canContinue, buying, onContinue }) => (
          <StepActions skip={{ label: "I'll pick one later", onClick: onClose }} primary={{ label: buying ? "Setting it up…" : "Continue", onClick: onContinue, disabled: !canContinue || buying }} />
        ),
      });
      page = (
        <StepFrame title="Pick your number" subtitle="One number is included in your plan. Choose the one people will call." actions={null} fill>
          {page}
        </StepFrame>
      );
      break;
    case "set-up":
      page = (
        <StepFrame
          title="Set it up"
          subtitle="Sensible defaults are in. Change anything, or skip — it all lives in Settings → Numbers."
          actions={<StepActions skip={{ label: "Skip this step", onClick: goNext }} primary={{ label: "Continue", onClick: goNext }} />}
        >
          {numberId && <SetUpRows numberId={numberId} onRingTargets={() => setRingTargetsOpen(true)} />}
        </StepFrame>
      );
      break;
    case "test":
      page = (
        <StepFrame
          title="Give it a test ring"
          subtitle="Make sure calls reach you before anyone else tries."
          actions={<StepActions skip={{ label: "Skip the test", onClick: goNext }} back={{ label: "Back", onClick: () => setStep("set-up") }} />}
        >
          <TestRows phase={test.phase} held={detail?.held ?? false} display={display} e164={e164} />
        </StepFrame>
      );
      break;
    case "works": {
      const preset = hours ? presetOf(hours.enabled, weekFromService(hours.days)) : "always";
      page = (
        <StepFrame
          title="It works"
          subtitle={`Your line is ready. Calls to ${display} now ring you.`}
          actions={
            <div>
              <StepActions back={{ label: "Call again", onClick: () => setStep("test") }} primary={{ label: "Continue", onClick: goNext }} />
              <p className="-mt-2 px-6 pb-3 text-right text-[12px] text-fg-muted">Next: get the app, so calls reach your phone too.</p>
            </div>
          }
        >
          <WorksRows
            duration={test.duration}
            name={detail?.name ?? ""}
            display={display}
            preset={preset}
            outOfHours={hours?.outOfHoursAction?.type ?? "voicemail"}
            onChange={() => {
              onClose();
              openSettings("numbers");
            }}
          />
        </StepFrame>
      );
      break;
    }
    case "app":
      page = (
        <StepFrame
          title="Get the app"
          subtitle={phone ? "Your number rings in the app, even with the browser closed." : "Answer calls on your phone, even with your laptop closed."}
          actions={<StepActions skip={{ label: "Skip — I'll use the browser", onClick: onClose }} back={{ label: "Back", onClick: goBack }} primary={{ label: "Go to your inbox", onClick: onClose }} />}
        >
          <AppRows phone={phone} display={display} e164={e164} />
        </StepFrame>
      );
      break;
  }

  return (
    <>
      <Dialog.Root open={!hidden} onOpenChange={(open) => !open && onClose()}>
        <Dialog.Portal>
          <Dialog.Backdrop className="fixed inset-0 bg-scrim" style={{ zIndex: order.backdrop }} />
          <Dialog.Popup
            data-setup-window={listedStep(step)}
            data-number-id={numberId ?? undefined}
            className={
              narrow
                ? "fixed inset-0 flex flex-col overflow-hidden bg-canvas text-fg outline-none"
                : "fixed top-1/2 left-1/2 flex h-[700px] max-h-[calc(100vh-32px)] w-[792px] max-w-[calc(100vw-32px)] -translate-x-1/2 -translate-y-1/2 overflow-hidden rounded-2xl border border-line bg-canvas text-fg shadow-pop outline-none"
            }
            style={{ zIndex: order.surface }}
          >
            <LevelContext.Provider value="dialog">
              {narrow ? (
                <>
                  <Dialog.Title className="sr-only">Set up your phone line</Dialog.Title>
                  <StepProgress steps={steps} current={listedStep(step)} />
                </>
              ) : (
                <aside className="flex w-[272px] shrink-0 flex-col border-r border-line bg-surface p-5">
                  <Dialog.Title className="text-[17px] leading-[22px] font-semibold">Set up your phone line</Dialog.Title>
                  <p className="mt-1 mb-4 text-[12.5px] text-fg-muted">{stepCountText(steps.length)}</p>
                  <StepList steps={steps} current={listedStep(step)} />
                  <span className="flex-1" />
                  <button type="button" onClick={onClose} className="self-start text-[13px] font-medium text-fg hover:underline">
                    Do this later
                  </button>
                  <p className="mt-1 text-[12px] text-fg-muted">It stays in Settings → Numbers.</p>
                </aside>
              )}
              {page}
            </LevelContext.Provider>
          </Dialog.Popup>
        </Dialog.Portal>
      </Dialog.Root>
      {ringTargetsOpen && numberId && slots.ringTargets(numberId, () => setRingTargetsOpen(false))}
    </>
  );
}
