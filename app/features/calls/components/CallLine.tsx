// One plain line in the home for calls until the floating call window
// exists: the first ring on offer with Accept and Decline, then the call's
// status with its controls. A new ring takes the place of a call that ended.
import { ActionButton } from "../../../ui/foundations/buttons";
import { CallControls } from "../controls";
import { Text } from "../../../ui/foundations/Text";
import { isBlockingError } from "../engine/callErrors";
import { useCall } from "../engine/useCall";
import { useCallReadout, useHomeCalling } from "../hooks/useCallingClient";

export function CallLine() {
  const calling = useHomeCalling();
  const call = useCall(calling.client);
  const readout = useCallReadout(calling);
  const ring = call.inboundRings[0];
  const party = readout ? readout.name || readout.number : "";

  if (call.error && isBlockingError(call.error)) {
    return (
      <section aria-label="Call" role="status" className="flex flex-wrap items-center gap-3 rounded-lg border border-line px-3 py-2">
        <Text className="font-medium text-danger">{call.error.title}</Text>
        <Text className="text-fg-muted">{call.error.detail}</Text>
        <ActionButton variant="secondary" onClick={call.dismissRefusal}>
          Dismiss
        </ActionButton>
      </section>
    );
  }
  if (call.isActive || (!ring && (call.callState === "ended" || call.callState === "error"))) {
    return (
      <section aria-label="Call" className="flex w-[360px] max-w-full flex-col gap-3 rounded-lg border border-line px-3 py-2">
        <div role="status" className="flex flex-wrap items-center gap-3">
          {party && <Text className="font-medium">{party}</Text>}
          <Text className="text-fg-muted" data-call-status={call.callState}>
            {call.callStateDisplay}
          </Text>
        </div>
        {call.isActive && <CallControls call={calling.client.controller} snapshot={call} layout="full" />}
      </section>
    );
  }
  if (ring) {
    return (
      <section aria-label="Incoming call" className="flex flex-wrap items-center gap-3 rounded-lg border border-line px-3 py-2">
        <Text className="font-medium">Incoming call · {ring.callerName || ring.callerNumber || "Unknown caller"}</Text>
        <ActionButton variant="secondary" onClick={() => call.declineRing(ring.ringId, ring.nodeUrl)}>
          Decline
        </ActionButton>
        <ActionButton onClick={() => calling.accept(ring)}>Accept</ActionButton>
      </section>
    );
  }
  return null;
}
