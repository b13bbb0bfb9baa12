// Step audio on the kit page, over the first stored number, until the call-flow step settings hold it.
import { useState } from "react";
import { createTableStore, useTableStore, type PhoneNumber } from "../../lib/db";
import { phoneNumbersTable } from "../../lib/db/schema/phoneNumbers";
import type { StepAudio } from "../../lib/sounds";
import { PlaySourceEditor } from "../sounds";
import { KitSection } from "./KitSection";

const numbersStore = createTableStore<PhoneNumber>(phoneNumbersTable.name, ["phone_number"]);

export function StepAudioDemo() {
  const { records } = useTableStore(numbersStore);
  const numberId = records[0]?.serverId ?? null;
  const [step, setStep] = useState<StepAudio>({ playSource: "tts", delayMs: 0, message: "" });
  return (
    <KitSection title="Step audio">
      <div className="max-w-[420px]" data-step-audio-demo="">
        <PlaySourceEditor step={step} onChange={(patch) => setStep((s) => ({ ...s, ...patch }))} numberId={numberId} hasDelay />
      </div>
      <pre className="overflow-x-auto rounded-md bg-sunken p-2 text-[11px] text-fg-muted" data-step-json="">
        {JSON.stringify(step, null, 1)}
      </pre>
    </KitSection>
  );
}
