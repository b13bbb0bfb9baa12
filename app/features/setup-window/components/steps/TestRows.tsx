// The test ring's checklist: the number, the microphone and the call.
import { useEffect, useState } from "react";
import { askForMicrophone, micPermission } from "../../../calls";
import { ActionButton } from "../../../../ui/foundations/buttons";
import type { TestPhase } from "../../model/testPhase";
import { copyNumber } from "../../copyNumber";
import { CheckLine } from "../StepFrame";

const CALL_LINE: Record<TestPhase, { title: string; detail: string; done: boolean }> = {
  waiting: { title: "Waiting for your call", detail: "Call it from your mobile now", done: false },
  ringing: { title: "It's ringing", detail: "Answer it here in the browser", done: false },
  "on-call": { title: "You're through", detail: "Hang up when you've heard yourself", done: true },
  answered: { title: "Test call answered", detail: "", done: true },
};

export function TestRows({ phase, held, display, e164 }: { phase: TestPhase; held: boolean; display: string; e164: string }) {
  const [mic, setMic] = useState<string>("unknown");
  useEffect(() => {
    let live = true;
    void micPermission().then((state) => live && setMic(state));
    return () => {
      live = false;
    };
  }, []);
  const allow = async () => {
    const failure = await askForMicrophone();
    setMic(failure ? await micPermission() : "granted");
  };
  const call = CALL_LINE[phase];
  return (
    <div className="flex flex-col gap-2">
      {held ? (
        <CheckLine done={false} title="Number is on its way" detail="Calls start once the country clears it — we'll email you." />
      ) : (
        <CheckLine done title="Number is live" detail={display} />
      )}
      {mic === "granted" ? (
        <CheckLine done title="This browser can ring" detail="Microphone allowed" />
      ) : (
        <CheckLine done={false} title="This browser can ring" detail="Allow the microphone so you can answer">
          <ActionButton variant="secondary" onClick={() => void allow()}>
            Allow
          </ActionButton>
        </CheckLine>
      )}
      <CheckLine done={call.done} title={call.title} detail={call.detail || null} />
      <div>
        <ActionButton variant="secondary" onClick={() => copyNumber(e164)}>
          Copy number
        </ActionButton>
      </div>
    </div>
  );
}
